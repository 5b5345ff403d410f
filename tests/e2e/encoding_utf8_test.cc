// UTF-8 runs through the real program (C.UTF-8): a menu file written in
// UTF-8 with labels that mix every kind of width, a directory with UTF-8
// names and one that is not UTF-8, a text file that mixes UTF-8 and
// Shift-JIS lines, editing UTF-8 in an input field, and a store that comes
// back into the calling shell as its exact UTF-8 bytes.
#include <filesystem>
#include <string>

#include "tests/e2e/encoding_fixture.h"

// The literals below are split after their \x escapes by hand (an escape
// would take the hex letter after it): the formatter leaves them as written.
// clang-format off
namespace {

using encoding_e2e::EncodingRun;
using encoding_e2e::frame_break;
using encoding_e2e::kBs;
using encoding_e2e::kDown;
using xterm_key::kLeft;

constexpr char kFffd[] = "\xEF\xBF\xBD";

// ASCII, Latin accents, kanji and kana, half-width katakana, combining
// marks and an emoji; the widest label takes 16 columns.
const std::string kMixedMenu =
    "#1 (3,2)\n"
    "'Men\xC3\xBC', 0\n"
    "'Caf\xC3\xA9 cr\xC3\xA8me', 1\n"
    "'\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83"
    "\xBC', 2\n"
    "'\xC3\x9C"
    "berblick \xF0\x9F\x9A\x80', 3\n"
    "'\xEF\xBD\xB6\xEF\xBE\x80 e\xCC\x81te\xCC\x81', 4\n"
    "'plain ASCII', 5\n";

TEST_F(EncodingRun, Utf8MenuClosesItsFrameAndHighlightWithMixedLabels) {
  write_file("u.m", kMixedMenu);
  PtyScreen s(run({"u.m"}));
  ASSERT_TRUE(s.wait_for_text("plain ASCII")) << s.text();
  s.settle();
  EXPECT_EQ(s.row(2), "  +------Men\xC3\xBC------+");
  EXPECT_EQ(s.row(3), "  |Caf\xC3\xA9 cr\xC3\xA8me      |");
  EXPECT_EQ(s.row(5), "  |\xC3\x9C" "berblick \xF0\x9F\x9A\x80    |");
  EXPECT_EQ(frame_break(s, 3, 2, 5, 20, true), "") << s.text();
  // Columns 4 .. 19 in reverse video on the chosen row, the frame not.
  auto highlighted_exactly = [&](int row) {
    if (s.reverse(3, row) || s.reverse(20, row)) return false;
    for (int col = 4; col <= 19; ++col) {
      if (s.cell_text(col, row).empty()) continue;
      if (!s.reverse(col, row)) return false;
    }
    return true;
  };
  for (int row = 3; row <= 7; ++row) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(s.wait_until([&] { return highlighted_exactly(row); })) << s.row(row);
    EXPECT_EQ(frame_break(s, 3, 2, 5, 20, true), "") << s.text();
    s.send(kDown);
  }
  s.send("\r");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 1);  // Down at the last row stays there
}

// A frame style written as a character of a UTF-8 file is text: it takes
// the character's columns, one for ═ and two for 漢.
TEST_F(EncodingRun, LiteralFrameStylesOfAUtf8FileTakeTheirColumns) {
  write_file("f.m",
             "#line USR1 \xE2\x95\x90\n"
             "#1 (1,1)[6*1]\n'T', 0\n'Caf\xC3\xA9', 1\n\n"
             "#line USR2 \xE6\xBC\xA2\n"
             "#2 (1,5)[6*1]\n'U', 0\n'\xE6\x97\xA5\xE6\x9C\xAC', 2\n");
  PtyScreen s(run({"f.m", "#1"}));
  ASSERT_TRUE(s.wait_for_text("Caf\xC3\xA9")) << s.text();
  s.settle();
  EXPECT_EQ(s.row(2), "\xE2\x95\x90" "Caf\xC3\xA9  \xE2\x95\x90");
  EXPECT_EQ(s.row(3), "\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90"
                      "\xE2\x95\x90\xE2\x95\x90");
  PtyScreen t(run({"f.m", "#2"}));
  ASSERT_TRUE(t.wait_for_text("\xE6\x97\xA5\xE6\x9C\xAC")) << t.text();
  t.settle();
  EXPECT_EQ(t.row(6), "\xE6\xBC\xA2\xE6\x97\xA5\xE6\x9C\xAC  \xE6\xBC\xA2");
  EXPECT_EQ(t.row(7), "\xE6\xBC\xA2\xE6\xBC\xA2\xE6\xBC\xA2\xE6\xBC\xA2\xE6\xBC\xA2");
}

TEST_F(EncodingRun, DirectoryNamesKeepTheirBytesAndShowFffdForWhatIsNotUtf8) {
  std::filesystem::create_directory(dir_ + "/files");
  write_file("files/Caf\xC3\xA9.txt", "");
  write_file("files/\xE6\x97\xA5\xE6\x9C\xAC.txt", "");
  write_file("files/z\xFF.txt", "");  // Latin-1, not UTF-8
  write_file("dir.m",
             "#dir (1,1)[20*3]\n"
             "<files/*.txt>, 0, %PICK\n"
             "'$F', 21, !'argv_probe @say=$(PICK) >CMD.TXT'\n"
             "'', 22, !'argv_probe @say=$(PICK) >CMD.TXT'\n"
             "'', 23, !'argv_probe @say=$(PICK) >CMD.TXT'\n");
  PtyScreen s(menu_options({"dir.m"}, {"TERM=xterm-256color", "LC_ALL=C.UTF-8"},
                           TEST_PROGRAMS_DIR));
  ASSERT_TRUE(s.wait_for_text("Caf\xC3\xA9.txt")) << s.text();
  s.settle();
  // Name order by bytes, each name padded in columns.
  EXPECT_EQ(s.row(2), "|Caf\xC3\xA9.txt            |");
  EXPECT_EQ(s.row(3), "|z" + std::string(kFffd) + ".txt              |");
  EXPECT_EQ(s.row(4), "|\xE6\x97\xA5\xE6\x9C\xAC.txt            |");
  s.send(kDown);
  s.settle();
  s.send("\r");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 22);
  EXPECT_EQ(read_file("CMD.TXT"), "z\xFF.txt\n");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/files/z\xFF.txt"));
}

TEST_F(EncodingRun, TextFileLinesAreEachTakenAsUtf8OrShiftJis) {
  write_file("mixed.txt",
             "caf\xC3\xA9 UTF-8\r\n"
             "\x93\xFA\x96{\x8C\xEA Shift-JIS\r\n"
             "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E UTF-8\r\n"
             "\xB6\xC0\xB6\xC5 kana\r\n");
  write_file("f.m",
             "#1 (1,1)[20*2]\n"
             "'text', 0, <<mixed.txt\n"
             ", #1\n"
             ", #1\n");
  PtyScreen s(run({"f.m"}));
  ASSERT_TRUE(s.wait_for_text("UTF-8")) << s.text();
  s.settle();
  EXPECT_EQ(s.row(2), "|caf\xC3\xA9 UTF-8          |");
  EXPECT_EQ(s.row(3), "|\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Shift-JIS    |");
  // The next page goes on at the file's own offset, and a page back too.
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text("kana")) << s.text();
  s.settle();
  EXPECT_EQ(s.row(2), "|\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E UTF-8        |");
  EXPECT_EQ(s.row(3), "|\xEF\xBD\xB6\xEF\xBE\x80\xEF\xBD\xB6\xEF\xBE\x85 kana           |");
}

TEST_F(EncodingRun, EditingUtf8MovesOverWritesAndDeletesWholeCharacters) {
  write_file("in.m",
             "#1 (1,1)\n"
             "'Name', 9\n"
             "'> ______', 5, >OUT.TXT\n");
  PtyScreen s(run({"in.m"}));
  ASSERT_TRUE(s.wait_for_text("|> ______|")) << s.text();
  s.settle();
  s.send("a\xE6\x97\xA5\xC3\xA9");  // a日é: four of the six columns
  ASSERT_TRUE(s.wait_for_text("|> a\xE6\x97\xA5\xC3\xA9__|")) << s.text();
  EXPECT_EQ(s.cursor_col(), 1 + 2 + 4 + 1);
  // With one column left a double-width character is refused, a
  // one-column one taken.
  s.send("b\xE6\x9C\xAC" "c");
  ASSERT_TRUE(s.wait_for_text("|> a\xE6\x97\xA5\xC3\xA9" "bc|")) << s.text();
  // Left over c, b, é and 日, then x over 日: a blank keeps its second
  // column.  Delete takes the blank, bs the x; the columns they leave
  // show the field's '_'.
  for (int i = 0; i < 4; ++i) s.send(kLeft);
  s.send("x");
  ASSERT_TRUE(s.wait_for_text("|> ax \xC3\xA9" "bc|")) << s.text();
  EXPECT_EQ(s.cursor_col(), 1 + 2 + 2 + 1);
  s.send("\x1b[3~");
  ASSERT_TRUE(s.wait_for_text("|> ax\xC3\xA9" "bc_|")) << s.text();
  s.send(kBs);
  ASSERT_TRUE(s.wait_for_text("|> a\xC3\xA9" "bc__|")) << s.text();
  s.send("\r");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 5);
  EXPECT_EQ(read_file("OUT.TXT"), "a\xC3\xA9" "bc\n");
}

TEST_F(EncodingRun, HiddenInputShowsOneStarPerColumn) {
  write_file("in.m",
             "#1 (1,1)\n"
             "'Secret', 9\n"
             "?'* ______', 6, >HIDDEN.TXT\n");
  PtyScreen s(run({"in.m"}));
  ASSERT_TRUE(s.wait_for_text("* ______")) << s.text();
  s.send("\xE6\x97\xA5" "e\xCC\x81");  // 日 and e with a combining acute
  ASSERT_TRUE(s.wait_for_text("* ***___")) << s.text();
  s.send("\r");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(read_file("HIDDEN.TXT"), "\xE6\x97\xA5" "e\xCC\x81\n");
}

// A selection from a Shift-JIS menu file, stored into a variable, reaches
// bash through the MENUENV function as UTF-8.
TEST_F(EncodingRun, StoreComesBackIntoBashAsUtf8) {
  write_file("pick.m",
             "#1 (1,1)\r\n"
             "'\x91I\x91\xF0', 0, %CHOICE\r\n"            // 選択
             "'\x93\xFA\x96{\x8C\xEA', 7\r\n");           // 日本語
  write_file("run.sh",
             "menu_run() {\n"
             "  local menu_run_file menu_run_status=0\n"
             "  menu_run_file=$(mktemp) || return 255\n"
             "  MENUENV=$menu_run_file command \"$MENU\" \"$@\" || menu_run_status=$?\n"
             "  . \"$menu_run_file\"\n"
             "  rm -f \"$menu_run_file\"\n"
             "  return \"$menu_run_status\"\n"
             "}\n"
             "menu_run pick.m; status=$?\n"
             "printf '%s' \"$CHOICE\" > choice.txt; echo \"status=$status\"; sleep 5\n");
  PtyOptions options = run({});
  options.argv = {"/bin/bash", "run.sh"};
  options.env.push_back(std::string("MENU=") + MENU_BIN);
  PtyScreen s(options);
  ASSERT_TRUE(s.wait_for_text("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E")) << s.text();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text("status=7")) << s.text();
  EXPECT_EQ(read_file("choice.txt"), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
}

}  // namespace
// clang-format on
