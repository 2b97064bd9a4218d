// The name tables beside the game's enums: every member's name reads back as that member, the
// count reaches the last member, and a number or text naming no member is refused.

#include <gtest/gtest.h>

#include <string>

#include "core/EnumText.h"
#include "core/GameTypes.h"
#include "mission/BodyPart.h"
#include "mission/EnemyAlert.h"

namespace HX {
namespace {

template <class E>
void ExpectTable(EnumTextFn<E> text, E last, const char* lastName) {
    const int count = EnumCount(text);
    EXPECT_EQ(count, static_cast<int>(last) + 1) << lastName;
    EXPECT_EQ(EnumName(text, last), lastName);
    for (int i = 0; i < count; ++i) {
        E parsed = static_cast<E>(count);
        ASSERT_TRUE(ParseEnum(text, EnumName(text, static_cast<E>(i)), parsed)) << i;
        EXPECT_EQ(parsed, static_cast<E>(i));
    }
    EXPECT_EQ(EnumName(text, static_cast<E>(count)), std::to_string(count));
    EXPECT_EQ(EnumName(text, static_cast<E>(-1)), "-1");
    E untouched = last;
    EXPECT_FALSE(ParseEnum(text, "", untouched));
    EXPECT_FALSE(ParseEnum(text, std::string(lastName) + " ", untouched));
    EXPECT_FALSE(ParseEnum(text, std::to_string(static_cast<int>(last)), untouched));
    EXPECT_EQ(untouched, last);
}

TEST(EnumText, EveryTableNamesEachMemberOnceUpToItsLast) {
    ExpectTable(CardTypeText, CardType::Wolf, "Wolf");
    ExpectTable(EnemyAlertText, EnemyAlert::OnTargetDeath, "OnTargetDeath");
    ExpectTable(BodyPartText, BodyPart::Lungs, "Lungs");
    ExpectTable(OnTragetText, OnTraget::GameStart, "GameStart");
    EXPECT_EQ(kCardTypeCount, 10);
    EXPECT_EQ(EnumNameList(BodyPartText), "Main, Head, Leg, Lungs");
}

}  // namespace
}  // namespace HX
