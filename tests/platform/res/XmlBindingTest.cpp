/*
 * Parses small XML texts into nested records and compares both the filled values and the exact
 * error text. The Bind overloads list each record's fields by element name, and nested records are
 * reached through the lists they name. Read runs the whole path of parsing, binding and collecting
 * errors, so most tests need just its result and its message. The last test uses the document
 * directly, to look up lines and to add errors of its own.
 */
#include "platform/res/XmlBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
    float Power = 0;
    int Price = 0;
};

struct Gun {
    std::string Name;
    int ID = 0;
    int Price = 0;
    std::vector<int> Tags;
    std::vector<Step> Steps;
};

struct Armory {
    std::string Title;
    std::vector<Gun> Guns;
};

// No code here calls the Bind overloads by name. doc.Read and List reach them through the record
// types, so a new record type used in a list needs its own overload beside these.
void Bind(engine::XmlBinder& b, Step& s) {
    b.Field("Power", s.Power);
    b.Field("Price", s.Price);
}

void Bind(engine::XmlBinder& b, Gun& g) {
    b.Field("Name", g.Name);
    b.Field("ID", g.ID);
    b.Field("Price", g.Price);
    // The second argument is the element name of one entry. Children of Tags with another name are
    // passed over, as the note element in the first test shows.
    b.List("Tags", "int", g.Tags);
    b.List("Steps", "Step", g.Steps);
}

void Bind(engine::XmlBinder& b, Armory& a) {
    b.Field("Title", a.Title);
    b.List("Guns", "Gun", a.Guns);
}

bool Read(const std::string& xml, Armory& out, std::string& error) {
    engine::XmlDocument doc;
    // The && skips binding when parsing fails, so a malformed document reports just the parse
    // problem.
    const bool ok = doc.Parse(xml, "T.xml") && doc.Read("Armory", out);
    error = doc.ErrorText();
    return ok;
}

TEST(XmlBinding, FillsRecordsByElementName) {
    // The sample holds things to skip as well as to read. The Gun inside Unknown does not sit
    // under Guns, so it must not become an entry. The blanks around -3 are allowed for a number,
    // and 2.5e1 checks the exponent form, which gives 25.
    const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<Armory xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <Title>Main &amp; Spare</Title>
  <Unknown><Gun><Name>ignored</Name></Gun></Unknown>
  <Guns>
    <Gun>
      <Name>M24</Name>
      <ID> -3 </ID>
      <Tags><int>4</int><note>skipped</note><int>-1</int></Tags>
      <Steps>
        <Step><Power>1.5</Power><Price>250</Price></Step>
        <Step><Power>2.5e1</Power></Step>
      </Steps>
      <Extra>ignored</Extra>
    </Gun>
    <Other/>
    <Gun><Name>Bare</Name><Tags/></Gun>
  </Guns>
</Armory>)";
    Armory a;
    std::string error;
    ASSERT_TRUE(Read(xml, a, error)) << error;
    EXPECT_EQ(a.Title, "Main & Spare");
    // The Other element between the two guns takes no place in the list, so Bare is entry 1.
    ASSERT_EQ(a.Guns.size(), 2u);
    const Gun& m24 = a.Guns[0];
    EXPECT_EQ(m24.Name, "M24");
    EXPECT_EQ(m24.ID, -3);
    EXPECT_EQ(m24.Price, 0);  // absent scalar
    EXPECT_EQ(m24.Tags, (std::vector<int>{4, -1}));
    ASSERT_EQ(m24.Steps.size(), 2u);
    EXPECT_FLOAT_EQ(m24.Steps[0].Power, 1.5f);
    EXPECT_EQ(m24.Steps[0].Price, 250);
    EXPECT_FLOAT_EQ(m24.Steps[1].Power, 25.0f);
    EXPECT_EQ(m24.Steps[1].Price, 0);
    const Gun& bare = a.Guns[1];
    EXPECT_EQ(bare.ID, 0);
    EXPECT_TRUE(bare.Tags.empty());   // empty list
    EXPECT_TRUE(bare.Steps.empty());  // absent list
}

TEST(XmlBinding, ReportsEachBadValueWithFileLineAndRecord) {
    struct Case {
        const char* body;  // a Gun's children, on line 3
        // The whole error text is compared, so a case also fails when a second problem is
        // reported.
        const char* message;
    };
    // A record with a name is cited by it, as in Gun 'M24'; one without is cited by its zero-based
    // index, as in Gun 0 Step 1. An empty ID element is an error, although an absent one just
    // leaves 0. 99999999999 has nothing but digits, yet exceeds the 2147483647 of a 32-bit int and
    // gets the same message.
    const Case cases[] = {
        {"<Name>M24</Name><Price>abc</Price>", "T.xml:3: Gun 'M24' field 'Price': 'abc' is not an integer"},
        {"<Name>M24</Name><Price>1,000</Price>",
         "T.xml:3: Gun 'M24' field 'Price': '1,000' is not an integer"},
        {"<Name>M24</Name><Price>+5</Price>", "T.xml:3: Gun 'M24' field 'Price': '+5' is not an integer"},
        {"<Name>M24</Name><Price>99999999999</Price>",
         "T.xml:3: Gun 'M24' field 'Price': '99999999999' is not an integer"},
        {"<Name>M24</Name><ID></ID>", "T.xml:3: Gun 'M24' field 'ID': '' is not an integer"},
        {"<Name>M24</Name><Tags><int>1</int><int>x</int></Tags>",
         "T.xml:3: Gun 'M24' field 'Tags' entry 1: 'x' is not an integer"},
        {"<Steps><Step><Power>1,5</Power></Step></Steps>",
         "T.xml:3: Gun 0 Step 0 field 'Power': '1,5' is not a number"},
        {"<Steps><Step/><Step><Power>nan</Power></Step></Steps>",
         "T.xml:3: Gun 0 Step 1 field 'Power': 'nan' is not a number"},
    };
    for (const Case& c : cases) {
        const std::string xml =
            std::string("<Armory>\n<Guns>\n<Gun>") + c.body + "</Gun>\n</Guns>\n</Armory>";
        Armory a;
        std::string error;
        EXPECT_FALSE(Read(xml, a, error)) << c.body;
        EXPECT_EQ(error, c.message) << c.body;
    }
}

TEST(XmlBinding, CollectsEveryProblemAndCountsLinesFromOne) {
    const std::string xml =
        "<Armory>\n"
        "  <Guns>\n"
        "    <Gun>\n"
        "      <Name>A</Name>\n"
        "      <ID>one</ID>\n"
        "    </Gun>\n"
        "    <Gun>\n"
        "      <Name>B</Name>\n"
        "      <Price>1.5</Price>\n"
        "    </Gun>\n"
        "  </Guns>\n"
        "</Armory>\n";
    Armory a;
    std::string error;
    EXPECT_FALSE(Read(xml, a, error));
    EXPECT_EQ(error,
              "T.xml:5: Gun 'A' field 'ID': 'one' is not an integer\n"
              "T.xml:9: Gun 'B' field 'Price': '1.5' is not an integer");
}

TEST(XmlBinding, MalformedDocumentGivesOneMessageWithItsLine) {
    Armory a;
    std::string error;
    EXPECT_FALSE(Read("<Armory>\n  <Guns>\n  <Gun></Guns>\n</Armory>", a, error));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(error.rfind("T.xml:3: malformed XML: ", 0), 0u) << error;

    EXPECT_FALSE(Read("", a, error));
    EXPECT_EQ(error.rfind("T.xml:1: malformed XML: ", 0), 0u) << error;

    EXPECT_FALSE(Read("\n<Store/>", a, error));
    EXPECT_EQ(error, "T.xml:2: root element is 'Store', expected 'Armory'");
}

TEST(XmlBinding, LineOfFindsRecordsAndFallsBackToTheDeepestPresent) {
    engine::XmlDocument doc;
    ASSERT_TRUE(
        doc.Parse("<Armory>\n<Guns>\n<Gun/>\n<Gun>\n<ID>1</ID>\n</Gun>\n</Guns>\n</Armory>", "T.xml"));
    EXPECT_EQ(doc.LineOf({}), 1);
    EXPECT_EQ(doc.LineOf({{"Guns"}, {"Gun", 1}, {"ID"}}), 5);
    EXPECT_EQ(doc.LineOf({{"Guns"}, {"Gun", 1}, {"Price"}}), 4);  // absent field: its record
    EXPECT_EQ(doc.LineOf({{"Guns"}, {"Gun", 5}}), 2);             // no sixth gun: the list
    doc.AddError(doc.LineOf({{"Guns"}}), "problem");
    doc.AddError(0, "whole file");
    EXPECT_EQ(doc.ErrorText(), "T.xml:2: problem\nT.xml: whole file");
}

}  // namespace
