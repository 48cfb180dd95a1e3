/*
 * Checks how ParseScript turns the text of a play script into a list of commands or into one
 * error. A table of bad lines drives a single parameterised test, which puts each line among the
 * same good ones and compares the whole message. The other tests parse good scripts and read the
 * result through the commands' fields or FirstLoad. A Script converts to true when parsing
 * succeeded, and the tests that index its commands assert that first. Each test parses its own
 * text, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/run/script.h"

namespace fs::testing {
namespace {

// One table row: the bad line as it stands in the script, and the text expected in brackets at the
// end of the message.
struct Malformed {
    const char* line;
    const char* reason;
};

class MalformedLine : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedLine, IsReportedWithFileLineAndReason) {
    const auto& p = GetParam();
    // Two good lines and a comment before it: the line number counts every line.
    const std::string text = std::string("frames 1\n# note\n\nwait 0.5\n") + p.line + "\nframes 2\n";
    // The file name passed here is only a label for messages; the script itself comes from the
    // string.
    const Script s = ParseScript(text, "play.txt");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.errorLine, 5);
    // The line is quoted whole. A bad command inside a repeat is therefore shown with its repeat:
    // "repeat 2 jump" gives "play.txt:5: malformed: repeat 2 jump (unknown command 'jump')".
    EXPECT_EQ(s.error, std::string("play.txt:5: malformed: ") + p.line + " (" + p.reason + ")");
    // One bad line voids the script: the two good commands before it are not handed out, so a
    // caller cannot run half a script.
    EXPECT_TRUE(s.commands.empty());
}

// Rows that share a reason probe different ways to break one rule. The repeat counts 0 and 10001
// lie just outside the range 1 to 10000, and "often" is no number at all. Where a message changes,
// its row has to change with it, since the text is compared in full.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedLine,
    ::testing::Values(
        Malformed{"jump Canvas/Ball", "unknown command 'jump'"},
        Malformed{"tap 1.5 0.5",
                  "expected two fractions of the screen from 0 to 1 (across from the left, down from the top)"},
        Malformed{"tap 0.5",
                  "expected two fractions of the screen from 0 to 1 (across from the left, down from the top)"},
        Malformed{"set-pref Coins long 3", "expected 'set-pref KEY int|float|string VALUE'"},
        Malformed{"set-pref Coins int 3.5", "expected a whole number that fits an int"},
        Malformed{"set-pref Coins float many", "expected a number"},
        Malformed{"set-pref Name string", "expected the string (\"\" for an empty one)"},
        Malformed{"expect-field Canvas/Volume value 1", "expected 'expect-field PATH Type.field VALUE'"},
        Malformed{"expect-field Canvas/Volume Slider.value",
                  "expected the value after Type.field (as scene data writes it)"},
        Malformed{"expect-text Canvas/Title \"  open", "a quote is not closed"},
        Malformed{"expect-text Canvas/Title \"a\" b", "unexpected text after the quoted the text"},
        Malformed{"repeat 0 frames 1", "expected 'repeat N COMMAND' with N from 1 to 10000"},
        Malformed{"repeat 10001 frames 1", "expected 'repeat N COMMAND' with N from 1 to 10000"},
        Malformed{"repeat often frames 1", "expected 'repeat N COMMAND' with N from 1 to 10000"},
        Malformed{"repeat 3", "expected a command after the count"},
        Malformed{"repeat 2 repeat 2 frames 1", "a repeat cannot repeat another"},
        Malformed{"repeat 2 jump", "unknown command 'jump'"},
        Malformed{"frames", "expected a whole number of frames, 0 or more"},
        Malformed{"frames -3", "expected a whole number of frames, 0 or more"},
        Malformed{"frames 2.5", "expected a whole number of frames, 0 or more"},
        Malformed{"frames 10 20", "expected a whole number of frames, 0 or more"},
        Malformed{"wait soon", "expected seconds, 0 or more"}, Malformed{"wait -1", "expected seconds, 0 or more"},
        Malformed{"wait inf", "expected seconds, 0 or more"}, Malformed{"load", "expected scene name"},
        Malformed{"click", "expected object path"}, Malformed{"press \"Canvas/Ball", "a quote is not closed"},
        Malformed{"release \"Canvas\" Ball", "unexpected text after the quoted object path"},
        Malformed{"drag Canvas/Ball", "expected 'drag PATH to PATH' or 'drag PATH by DX DY'"},
        Malformed{"drag Canvas/Ball by 1", "expected 'drag PATH to PATH' or 'drag PATH by DX DY'"},
        Malformed{"drag \"Canvas/Ball\" by one two", "expected two numbers (world units) after 'by'"},
        Malformed{"drag \"Canvas/Ball\" over Bag", "expected 'to PATH' or 'by DX DY' after the path"},
        Malformed{"drag  to Bag", "expected 'drag PATH to PATH' or 'drag PATH by DX DY'"},
        Malformed{"key home", "the only key is 'back'"}, Malformed{"expect-log", "expected the text of a log line"},
        Malformed{"expect-pref TotalPrice", "expected 'expect-pref KEY VALUE'"},
        Malformed{"expect-active Canvas/Bag yes", "expected true or false, found 'yes'"},
        Malformed{"expect-active true", "expected object path"},
        Malformed{"expect-quit maybe", "expected true or false, found 'maybe'"}));

TEST(ScriptParse, CommandsCarryTheirArguments) {
    // The input mixes line ends and blanks on purpose: a CRLF on the first line, spaces around the
    // second, trailing spaces after the log text. None of them may end up in an argument.
    const Script s = ParseScript(
        "frames 12\r\n"
        "  wait 1.25  \n"
        "load Home\n"
        "press Canvas/Main Menu/Play\n"
        "drag Canvas/Shelf/Item3 to Canvas/Bag\n"
        "drag Canvas/Item by -1.5 2\n"
        "drag \"Canvas/Go to shop\" to \"Canvas/Run by 2 3\"\n"
        "drag Canvas/Go to shop to Canvas/Bag\n"
        "drag Canvas/Stand by me by 0.5 0\n"
        "key back\n"
        "expect-log Drop: item 3 bought  \n"
        "expect-pref TotalPrice 25\n"
        "expect-pref \"Player Name\" Anna Maria\n"
        "expect-pref Greeting \"\"\n"
        "expect-active Canvas/Exit Panel false\n"
        "expect-quit true\n",
        "s.txt");
    ASSERT_TRUE(s) << s.error;
    // Sixteen lines without a comment or a blank one give sixteen commands, so c[n] below comes
    // from line n + 1.
    ASSERT_EQ(s.commands.size(), 16u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].Name(), "frames");
    EXPECT_EQ(c[0].count, 12);
    // The command keeps its source line without the carriage return, ready to be quoted in a
    // message.
    EXPECT_EQ(c[0].text, "frames 12");
    EXPECT_EQ(c[1].Name(), "wait");
    EXPECT_DOUBLE_EQ(c[1].value, 1.25);
    EXPECT_EQ(c[1].line, 2);
    EXPECT_EQ(c[2].a, "Home");
    EXPECT_EQ(c[3].Name(), "press");
    // An unquoted path runs to the end of the line and may hold spaces.
    EXPECT_EQ(c[3].a, "Canvas/Main Menu/Play");
    // The two forms of drag are told apart by name: "drag to" fills a and b with paths, "drag by"
    // fills a and the offset.
    EXPECT_EQ(c[4].Name(), "drag to");
    EXPECT_EQ(c[4].a, "Canvas/Shelf/Item3");
    EXPECT_EQ(c[4].b, "Canvas/Bag");
    EXPECT_EQ(c[5].Name(), "drag by");
    EXPECT_EQ(c[5].a, "Canvas/Item");
    EXPECT_FLOAT_EQ(c[5].by.x, -1.5f);
    EXPECT_FLOAT_EQ(c[5].by.y, 2.0f);
    // Quotes protect the separators: the " to " in the first path and the " by 2 3" at the end of
    // the second stay part of the paths. Without quotes that ending would read as an offset.
    EXPECT_EQ(c[6].Name(), "drag to");
    EXPECT_EQ(c[6].a, "Canvas/Go to shop");
    EXPECT_EQ(c[6].b, "Canvas/Run by 2 3");
    // Unquoted, the first " to " splits.
    EXPECT_EQ(c[7].a, "Canvas/Go");
    EXPECT_EQ(c[7].b, "shop to Canvas/Bag");
    // A " by " followed by two numbers at the end of the line is the offset.
    EXPECT_EQ(c[8].Name(), "drag by");
    // The first " by " is followed by "me", not by two numbers, so it stays in the path and only
    // the last one splits.
    EXPECT_EQ(c[8].a, "Canvas/Stand by me");
    EXPECT_FLOAT_EQ(c[8].by.x, 0.5f);
    EXPECT_EQ(c[9].Name(), "key back");
    // The log text is the rest of the line, colon and inner spaces included, with the two trailing
    // spaces cut.
    EXPECT_EQ(c[10].a, "Drop: item 3 bought");
    EXPECT_EQ(c[11].a, "TotalPrice");
    // The value stays text here; parsing does not turn 25 into a number.
    EXPECT_EQ(c[11].b, "25");
    // A key with a space needs quotes, while the value after it takes the rest of the line without
    // them.
    EXPECT_EQ(c[12].a, "Player Name");
    EXPECT_EQ(c[12].b, "Anna Maria");
    EXPECT_EQ(c[13].b, "");
    EXPECT_EQ(c[14].Name(), "expect-active");
    // The last word is the expected state and all before it is the path, so a path with a space
    // needs no quotes.
    EXPECT_EQ(c[14].a, "Canvas/Exit Panel");
    EXPECT_FALSE(c[14].flag);
    EXPECT_TRUE(c[15].flag);
}

TEST(ScriptParse, RepeatStandsForThatManyCopiesOfItsCommand) {
    const Script s = ParseScript("frames 1\nrepeat 3 drag Shop/Shelf/0 by 1 0\nframes 2\n", "t.txt");
    ASSERT_TRUE(s) << s.error;
    // One command before the repeat, three copies and one after it: 1 + 3 + 1 = 5, with the copies
    // at indices 1 to 3.
    ASSERT_EQ(s.commands.size(), 5u);
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(s.commands[i].Name(), "drag by");
        EXPECT_EQ(s.commands[i].a, "Shop/Shelf/0");
        EXPECT_EQ(s.commands[i].line, 2) << "a failure names the repeat's own line";
        // The copies carry the whole repeat line as their text, not only the part after the count.
        EXPECT_EQ(s.commands[i].text, "repeat 3 drag Shop/Shelf/0 by 1 0");
    }
    EXPECT_EQ(s.commands[4].count, 2);
}

TEST(ScriptParse, FirstLoadIsTheLoadThatOpensTheScript) {
    EXPECT_EQ(ParseScript("# intro\n\nload Demo\nframes 1\n", "a").FirstLoad(), "Demo");
    // A load after any other command does not count; the answer is then empty, as for a script
    // without commands.
    EXPECT_EQ(ParseScript("frames 1\nload Demo\n", "a").FirstLoad(), "");
    EXPECT_EQ(ParseScript("", "a").FirstLoad(), "");
}

TEST(ScriptParse, ByteOrderMarkIsSkipped) {
    // The three bytes are the UTF-8 byte order mark. Left in place they would stick to the first
    // word, and "load" would not be recognised. The escape ends at the "l" because that is no hex
    // digit; a word starting with a to f would be swallowed by it.
    const Script s = ParseScript("\xEF\xBB\xBFload Demo\nframes 1\n", "bom.txt");
    ASSERT_TRUE(s) << s.error;
    EXPECT_EQ(s.FirstLoad(), "Demo");
}

TEST(ScriptParse, EmptyAndCommentOnlyScriptsAreValid) {
    // Nothing to run is not an error: a script of blanks and comments parses to true with no
    // commands.
    for (const char* text : {"", "\n\n", "# only a comment", "   \t\n# x\n"}) {
        const Script s = ParseScript(text, "e.txt");
        EXPECT_TRUE(s) << text;
        EXPECT_TRUE(s.commands.empty()) << text;
    }
}

}  // namespace
}  // namespace fs::testing
