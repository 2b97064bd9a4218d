/*
 * Checks how resource names become files under the content folder, which names are refused, how
 * files are read or mapped, and how generated assets are cached. Each test gets its own temporary
 * tree, with a content folder that Paths points to and one file beside it that must stay out of
 * reach. The content folder setting and the generated assets are global, so TearDown puts both
 * back before deleting the tree.
 */
#include "platform/res/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/Paths.h"
#include "platform/res/FileRead.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's trees.
        // Tests within one process reuse the name, which works because TearDown removes the tree.
        root_ = fs::temp_directory_path() / ("stagmire_resources_" + std::to_string(getpid()));
        content_ = root_ / "content";
        fs::create_directories(content_ / "levels");
        fs::create_directories(content_ / "folder");
        Write(content_ / "GameFile.xml", "<Data/>");
        Write(content_ / "notes.txt", "notes");
        // Both this file and its .xml twin exist, so a lookup of the bare name has to choose
        // between them.
        Write(content_ / "exact", "exact name");
        Write(content_ / "exact.xml", "xml twin");
        Write(content_ / "levels" / "wild.xml", "<Level/>");
        // Two dots inside a longer name are not a parent step, so this file must still load while
        // ".." is refused.
        Write(content_ / "a..b.txt", "dots in a name");
        Write(root_ / "secret.txt", "outside content");  // what ".." would reach
        Paths::SetContentDir(content_.string());
    }
    void TearDown() override {
        Paths::SetContentDir("");
        Resources::ClearGenerated();
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text can be read back at
    // once. The parent folder must already exist, since ofstream creates only the file.
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path root_;
    fs::path content_;
};

// "notes" has neither an exact file nor an .xml one, so it reaches notes.txt, while "GameFile.xml"
// matches as it stands.
TEST_F(ResourcesTest, ResolvesTheNameThenXmlThenTxt) {
    struct Case {
        const char* path;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"GameFile", "<Data/>"},
                                           {"GameFile.xml", "<Data/>"},
                                           {"notes", "notes"},
                                           {"levels/wild", "<Level/>"},
                                           {"exact", "exact name"},  // the exact name wins
                                           {"a..b", "dots in a name"}}) {
        std::string text, error;
        EXPECT_TRUE(Resources::LoadText(c.path, text, &error)) << c.path << ": " << error;
        EXPECT_EQ(c.text, text) << c.path;
        EXPECT_TRUE(Resources::Exists(c.path)) << c.path;
    }
    // The full path carries the extension the lookup added, not the name as it was asked for.
    EXPECT_EQ((content_ / "levels/wild.xml").string(), Resources::FullPath("levels/wild"));
}

TEST_F(ResourcesTest, MissingResourceNamesThePathAndLeavesOutAlone) {
    std::string text = "before", error;
    EXPECT_FALSE(Resources::LoadText("levels/tundra", text, &error));
    // A failed load must not clear the caller's string, so a default placed there beforehand
    // survives.
    EXPECT_EQ("before", text);
    EXPECT_NE(std::string::npos, error.find("levels/tundra")) << error;
    EXPECT_NE(std::string::npos, error.find("not found")) << error;
    EXPECT_FALSE(Resources::Exists("levels/tundra"));
    EXPECT_EQ("", Resources::FullPath("levels/tundra"));
    // A folder is not a resource.
    EXPECT_FALSE(Resources::LoadText("folder", text));
    EXPECT_FALSE(Resources::Exists("levels"));
}

// The target of the "../secret" cases really exists, so a lookup that followed the path would
// succeed. Matching the reason in the error also tells a refusal from a plain "not found".
TEST_F(ResourcesTest, PathsThatLeaveTheContentFolderAreRefused) {
    struct Case {
        const char* path;
        const char* reason;
    };
    // Held in a local because the case table keeps only a raw pointer into it.
    const std::string absolute = (root_ / "secret.txt").string();
    // "levels/.." is refused although it leads back to the content folder itself, so the rule is
    // about the path's parts and not where it ends. A backslash counts as a separator and a drive
    // letter as absolute on this platform too.
    for (const Case& c : std::vector<Case>{{"../secret", "'..'"},
                                           {"../secret.txt", "'..'"},
                                           {"levels/../../secret", "'..'"},
                                           {"levels/..", "'..'"},
                                           {"..\\secret", "'..'"},
                                           {absolute.c_str(), "absolute"},
                                           {"C:/secret.txt", "absolute"},
                                           {"", "empty"}}) {
        std::string text = "before", error;
        EXPECT_FALSE(Resources::LoadText(c.path, text, &error)) << c.path;
        EXPECT_EQ("before", text) << c.path;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.path << ": " << error;
        EXPECT_FALSE(Resources::Exists(c.path)) << c.path;
        EXPECT_EQ("", Resources::FullPath(c.path)) << c.path;
    }
    std::string text;
    // The explicit length of 10 (5 letters, the zero byte, 4 more characters) carries the zero
    // byte into the call. Cut short at that byte, the name would be "notes", which does load.
    EXPECT_FALSE(Resources::LoadText(std::string_view("notes\0.txt", 10), text));
}

// Two unrelated types, so that an entry stored as one can be asked for as the other.
struct Texture {
    int size = 0;
};
struct Sound {
    float seconds = 0;
};

// Loaders read through one helper that reports what stops it instead of throwing.
TEST_F(ResourcesTest, FileReadingReportsFoldersAndMissingFilesAndReadsProcFiles) {
    // Large enough that a reader stopping after a modest first chunk would fail the full
    // comparison below.
    const std::string big(300000, 'x');
    Write(content_ / "big.bin", big);
    struct Case {
        fs::path path;
        bool ok;
        const char* problem;  // part of the error when it fails
    };
    const Case cases[] = {
        {content_ / "big.bin", true, ""},
        {content_ / "folder", false, "is a folder"},
        {content_ / "nothing.xml", false, "cannot be opened"},
        {"/proc/self/status", true, ""},  // reports a size of 0 but has text
    };
    for (const Case& c : cases) {
        std::string text = "untouched", error;
        EXPECT_EQ(ReadFileText(c.path.string(), text, &error), c.ok) << c.path;
        if (c.ok) {
            // Only checks for some text, because what /proc reports differs from run to run.
            EXPECT_FALSE(text.empty()) << c.path;
        } else {
            EXPECT_EQ(text, "untouched") << c.path;
            EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
    std::string text;
    ASSERT_TRUE(ReadFileText((content_ / "big.bin").string(), text));
    EXPECT_EQ(text, big);

    // Mapped the same file reads the same; what has no bytes to map is an error naming it.
    MappedFile mapped;
    ASSERT_TRUE(mapped.Open((content_ / "big.bin").string()));
    ASSERT_EQ(mapped.size(), big.size());
    // Built from pointer and length, since mapped bytes carry no terminating zero to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.data()), mapped.size()), big);
    Write(content_ / "empty.bin", "");
    // The same object is reused while it still maps big.bin, so the first failed Open must also
    // let go of the earlier mapping for empty() to hold.
    for (const auto& [path, problem] : {std::pair{content_ / "folder", "is a folder"},
                                        std::pair{content_ / "nothing.xml", "cannot be opened"},
                                        std::pair{content_ / "empty.bin", "is empty"}}) {
        std::string error;
        EXPECT_FALSE(mapped.Open(path.string(), &error)) << path;
        EXPECT_TRUE(mapped.empty());
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(problem), std::string::npos) << error;
    }
}

TEST_F(ResourcesTest, GeneratedAssetsAreCachedByNameAndType) {
    auto texture = std::make_shared<Texture>(Texture{64});
    Resources::RegisterGenerated("CardIcons/Deer", texture);
    EXPECT_EQ(texture, Resources::GetGenerated<Texture>("CardIcons/Deer"));
    // The name matches but the type does not, and the answer is null rather than a pointer cast to
    // the wrong type.
    EXPECT_EQ(nullptr, Resources::GetGenerated<Sound>("CardIcons/Deer"));  // asked as the wrong type
    EXPECT_EQ(nullptr, Resources::GetGenerated<Texture>("CardIcons/Bear"));

    auto replacement = std::make_shared<Texture>(Texture{128});
    // Registering a name again replaces its entry: the size read back goes from 64 to 128.
    Resources::RegisterGenerated("CardIcons/Deer", replacement);
    EXPECT_EQ(128, Resources::GetGenerated<Texture>("CardIcons/Deer")->size);
    // A null pointer under a used name leaves nothing to find there; the earlier texture does not
    // come back.
    Resources::RegisterGenerated("CardIcons/Deer", std::shared_ptr<Texture>());
    EXPECT_EQ(nullptr, Resources::GetGenerated<Texture>("CardIcons/Deer"));

    int made = 0;
    // Counts its calls, so the test can tell a cached answer from a second build.
    auto make = [&] {
        ++made;
        return std::make_shared<Sound>(Sound{1.5f});
    };
    auto first = Resources::GetOrGenerate<Sound>("Sounds/Shot", make);
    auto second = Resources::GetOrGenerate<Sound>("Sounds/Shot", make);
    EXPECT_EQ(1, made);
    // Compares pointers, so both calls must return the same object and not two equal ones.
    EXPECT_EQ(first, second);
    Resources::ClearGenerated();
    // first and second still hold the sound here, so the null shows that the cache entry is gone,
    // not that the object has died.
    EXPECT_EQ(nullptr, Resources::GetGenerated<Sound>("Sounds/Shot"));
}

}  // namespace
}  // namespace engine
