// Whole menu files through read_menu_file.
#include <random>
#include <string>

#include "menufile_fixture.h"

namespace menufile_test {
namespace {

using MenuReaderTest = MenuFileTest;

TEST_F(MenuReaderTest, MenusBodiesAndComments) {
  std::string file = dos({
      "; menus for the test",
      "#main (10,5)",
      "'Main', 0",
      "; a comment inside the body",
      "'Edit', !'mi %1'",
      "'Sub', #sub",
      "",
      "'ignored: outside a body', 1",
      "#line IBM2",
      "#sub (20,6)[30*4]",
      "'Sub menu', #main",
      "   ",
      "'ignored after a blank line', 1",
      "#third (1,1)",
  });
  ASSERT_EQ(read_text(file), -1);
  ASSERT_EQ(set_.table.menu_count, 3);
  Menu* main = find("main");
  EXPECT_EQ(main->x, 10);
  EXPECT_EQ(main->last_item(), 2);
  EXPECT_STREQ(main->items[1].command.get(), "mi %1");
  EXPECT_STREQ(main->items[2].target, "sub");
  EXPECT_EQ(main->width, 4);
  Menu* sub = find("sub");
  EXPECT_EQ(sub->last_item(), 4);
  EXPECT_EQ(sub->height, 4);
  EXPECT_EQ(sub->items[1].kind, 0);
  EXPECT_EQ(sub->frame_style, 7);
  EXPECT_EQ(main->frame_style, 0);
  // The menus of one file share the path under which it was found.
  EXPECT_EQ(main->file_name, sub->file_name);
  EXPECT_EQ(std::string(main->file_name), (dir_ / "test.m").string());
  Menu* third = find("third");
  EXPECT_EQ(third->last_item(), 0);
  EXPECT_EQ(third->width, 0);
}

TEST_F(MenuReaderTest, HugeNegativeWidthEndsPositive) {
  ASSERT_EQ(read_text(dos({"#m (1,1)[-40000*2]", "'T', 0", "'a', 1"})), -1);
  EXPECT_EQ(find("m")->width, 32767);
}

TEST_F(MenuReaderTest, DosTextAndLineEnds) {
  // LF alone, CR LF, a Ctrl-Z that ends the file, and a header without a
  // line end as the last line.
  ASSERT_EQ(read_text("#a (1,1)\n'A', 0\r\n\x1a#never (1,1)\r\n"), -1);
  EXPECT_EQ(set_.table.menu_count, 1);
  EXPECT_STREQ(find("a")->items[0].label.get(), "A");
  reset_set();
  ASSERT_EQ(read_text("#a (1,1)\r\n'A', 0\r\n#last (2,2)"), -1);
  EXPECT_EQ(set_.table.menu_count, 2);
  EXPECT_EQ(find("last")->x, 2);
  // A CR that is not before a LF stays in the text.
  reset_set();
  ASSERT_EQ(read_text("#a (1,1)\r\n'A\rB', 0\r\n"), -1);
  EXPECT_STREQ(find("a")->items[0].label.get(), "A\rB");
}

TEST_F(MenuReaderTest, ErrorsNameFileAndLine) {
  std::string path = (dir_ / "bad.m").string();
  EXPECT_EQ(read_text(dos({"#m (1,1)", "'T', 0", "; note", "'Quit', 300"}), "bad.m"), 255);
  EXPECT_EQ(errors(), path + "(4) item return code error. 'Quit', 300\n");
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"'Back', #", "item number error."},
      {"'Run', mi", "item syntax error."},
      {"'A', 1, a, b, c, d, e", "item option over 4."},
  };
  for (const Case& c : cases) {
    reset_set();
    captured_errors().clear();
    EXPECT_EQ(read_text(dos({"#m (1,1)", "'T', 0", c.line}), "bad.m"), 255);
    EXPECT_EQ(errors(), path + "(3) " + c.message + " " + c.line + "\n");
  }
}

TEST_F(MenuReaderTest, LongLinesAreReadWholeOrRefused) {
  // A line is never taken in pieces: a long comment is skipped whole (and
  // counts one line), a long header, directive or item line is refused.
  const std::string path = (dir_ / "test.m").string();
  const std::string tail(130, 'b');
  struct Case {
    const char* what;
    std::string line;
  };
  const Case refused[] = {
      {"item", "'Run', !'rm -rf " + tail + "/cache'"},
      {"item whose tail reads as a header", "'Text " + std::string(120, ' ') + "#evil (1,1)'"},
      {"header", "#sub (1,1) " + tail},
      {"directive", "#C N=" + tail},
      {"KEY line over 1023 bytes", "#KEY " + std::string(1100, '0')},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    reset_set();
    captured_errors().clear();
    EXPECT_EQ(read_text(dos({"#m (1,1)", ";" + tail, "'T', 0", c.line, "'after', 1"})), 255);
    EXPECT_EQ(errors(), path + "(4) line too long. " + c.line.substr(0, 126) + "\n");
  }

  // A long line outside any menu body is ignored whole, as a short one is;
  // a line of exactly 126 bytes is a line like any other.
  reset_set();
  const std::string full = "'" + std::string(124, 'c') + "'";
  ASSERT_EQ(full.size(), 126u);
  ASSERT_EQ(
      read_text(dos({"text " + tail + "#evil (1,1)", "#m (1,1)", "'T', 0", full, "'after', 1"})),
      -1);
  EXPECT_EQ(set_.table.menu_count, 1);
  Menu* menu = find("m");
  ASSERT_EQ(menu->last_item(), 2);
  EXPECT_EQ(std::string(menu->items[1].label.get()), std::string(124, 'c'));
  EXPECT_STREQ(menu->items[2].label.get(), "after");
}

TEST_F(MenuReaderTest, KeyLineIsReadWholeAcrossPieces) {
  // The KEY line keyset writes under xterm: 158 bytes.  Its second piece
  // still defines keys, and the line numbers count both pieces.
  const std::string key_line =
      "#KEY 414F1B 424F1B 434F1B 444F1B 7E355B1B 7E365B1B 7E335B1B 007F 504F1B 514F1B 524F1B "
      "534F1B 7E35315B1B 7E37315B1B 7E38315B1B 7E39315B1B 7E30325B1B 7E31325B1B";
  ASSERT_GT(key_line.size(), static_cast<size_t>(kLinePieceSize));
  ASSERT_EQ(read_text(dos({"#m (1,1)", "'T', 0", key_line, "'after', 1"})), -1);
  auto bytes = [this](int slot) {
    const KeySequence seq = keys_.slot(slot);
    return std::string(reinterpret_cast<const char*>(seq.bytes), seq.length);
  };
  EXPECT_EQ(bytes(3), "\x1bOB");
  EXPECT_EQ(bytes(9), "\x7f");
  EXPECT_EQ(bytes(19), "\x1b[21~") << "the last field, in the second piece";
  EXPECT_EQ(find("m")->last_item(), 0) << "no piece of the line became an item";
  // A long line that is no KEY line still reads in pieces.
  EXPECT_EQ(read_text(dos({"#KEYS (1,1)", "'T', 0", "'" + std::string(125, 'b') + "'Run', mi"}),
                      "other.m"),
            255);
}

TEST_F(MenuReaderTest, MarkChangesFromTheNextLine) {
  ASSERT_EQ(
      read_text(dos({"#MARK &", "&m (1,1)", "'T', &other", "#x (1,1)", "&other (2,2)", "'O', 0"})),
      -1);
  EXPECT_EQ(set_.table.menu_count, 2);
  EXPECT_STREQ(find("m")->items[0].target, "other");
  EXPECT_EQ(find("m")->last_item(), 0) << "#x ... is a body line of no use";
}

TEST_F(MenuReaderTest, ItemCountOver) {
  std::vector<std::string> lines = {"#m (1,1)"};
  for (int i = 0; i < kMaxItems; ++i) lines.push_back("'item', 1");
  ASSERT_EQ(read_text(dos(lines)), -1);
  EXPECT_EQ(find("m")->last_item(), kMaxItems - 1);
  reset_set();
  lines.push_back("'one more', 1");
  EXPECT_EQ(read_text(dos(lines)), 255);
  EXPECT_EQ(errors(), (dir_ / "test.m").string() + "(962) item count over. 'one more', 1\n");
}

TEST_F(MenuReaderTest, DirectoryMenusTakeTheirEntryFormat) {
  ASSERT_EQ(read_text(dos({"#d (1,1)", "<*.txt>", "'$(NO_SUCH_VARIABLE)[entry]', 1"})), -1);
  Menu* menu = find("d");
  EXPECT_STREQ(menu->source.get(), "<*.txt");
  EXPECT_EQ(menu->source_kind, SourceKind::kDirectory);
  EXPECT_STREQ(menu->entry_format.get(), "[entry]");
}

TEST_F(MenuReaderTest, NotFound) {
  for (const std::string& name : {(dir_ / "missing").string(), std::string(200, 'n')}) {
    const MenuFileResult result = read_menu_file(set_, name.c_str(), "");
    EXPECT_FALSE(result.found);
    EXPECT_FALSE(result.error);
  }
  EXPECT_EQ(set_.table.menu_count, 0);
  EXPECT_EQ(errors(), "");
}

// The reader leaves the terminal alone: what KEY and ANSI lines set comes
// back in reading order, and takes effect when start-up applies it, a
// second file's after the first's.
TEST_F(MenuReaderTest, TerminalSettingsComeBackInOrder) {
  using Kind = TerminalSetting::Kind;
  const std::string first = write("first.m", dos({"#KEY 1B5B", "#ANSI NEC", "#m (1,1)", "'T', 0"}));
  const std::string second = write("second.m", dos({"#ANSI IBM", "#KEY 1B5C"}));
  terminal_type_ = kAnsi;
  const KeySequence before = keys_.slot(2);
  MenuFileResult a = read_menu_file(set_, first.c_str(), "");
  MenuFileResult b = read_menu_file(set_, second.c_str(), "");
  EXPECT_EQ(terminal_type_, kAnsi);
  EXPECT_EQ(keys_.slot(2).length, before.length);
  ASSERT_FALSE(a.error);
  ASSERT_FALSE(b.error);
  // One field: the older layout's moves follow its definition.
  ASSERT_GE(a.settings.size(), 2u);
  EXPECT_EQ(a.settings.front().kind, Kind::kKeyDefine);
  EXPECT_EQ(a.settings.front().slot, 2);
  EXPECT_EQ(a.settings.front().bytes, (std::vector<uint8_t>{0x5B, 0x1B}));
  EXPECT_EQ(a.settings[1].kind, Kind::kKeyMove);
  EXPECT_EQ(a.settings.back().kind, Kind::kTerminalType);
  EXPECT_EQ(a.settings.back().type, TerminalChoice::kNec);
  EXPECT_EQ(b.settings.front().type, TerminalChoice::kIbm);
  apply_terminal_settings(a.settings, keys_, terminal_type_);
  EXPECT_EQ(terminal_type_, kNec);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(keys_.slot(2).bytes)), "\x5B\x1B");
  apply_terminal_settings(b.settings, keys_, terminal_type_);
  EXPECT_EQ(terminal_type_, kIbm);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(keys_.slot(2).bytes)), "\x5C\x1B");
}

// An error stops the reading: it carries file, line and message, the menus
// and settings before it stay in the result.
TEST_F(MenuReaderTest, ErrorStopsTheReading) {
  const std::string path =
      write("bad.m", dos({"#ANSI FMR", "#m (1,1)", "'T', 0", "'x', #", "#KEY 1B5B", "#n (1,1)"}));
  const MenuFileResult result = read_menu_file(set_, path.c_str(), "");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->file, path);
  EXPECT_EQ(result.error->line, 4);
  EXPECT_EQ(result.error->message, "item number error.");
  EXPECT_EQ(result.error->text, "'x', #");
  EXPECT_EQ(result.error->exit_code, 255);
  ASSERT_EQ(result.settings.size(), 1u);
  EXPECT_EQ(result.settings[0].type, TerminalChoice::kFmr);
  EXPECT_EQ(set_.table.menu_count, 1);
  EXPECT_EQ(find("n"), nullptr);
}

// Input no menu file should hold: it must end in a message or a normal
// return, never in a crash or a hang.
TEST_F(MenuReaderTest, HostileInput) {
  std::mt19937 random(20240601);
  std::vector<std::string> inputs;
  for (int n = 0; n < 20; ++n) {
    std::string bytes(4096, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    inputs.push_back(bytes);
  }
  // Random bytes biased to the characters the syntax uses.
  const std::string alphabet = "#(),[]*'\"!?<>-+;^ \t\r\n0123456789abcKEYCOLORLINEMARK%$\x1a";
  for (int n = 0; n < 50; ++n) {
    std::string bytes(2048, ' ');
    for (char& byte : bytes) byte = alphabet[random() % alphabet.size()];
    inputs.push_back(bytes);
  }
  inputs.push_back(std::string(5000, '\0'));
  inputs.push_back("#m (1,1)\r\n'a\0b', 1\r\n" + std::string(300, '\0') + "\r\n");
  inputs.push_back("#m (1,1)\r\n" + std::string(1 << 20, 'x') + "\r\n");
  inputs.push_back("#m (1,1)\r\n'" + std::string(1 << 20, 'x') + "\r\n");
  inputs.push_back("#m (1,1)\r\n" + std::string(1 << 20, ',') + "\r\n");
  inputs.push_back(std::string(1 << 20, '#'));
  std::string many = "#m (1,1)\r\n'T', 0\r\n";
  for (int i = 0; i < 100000; ++i) many += (i % 2 != 0) ? ";c\r\n" : "\r\n";
  inputs.push_back(many);
  for (size_t i = 0; i < inputs.size(); ++i) {
    reset_set();
    keys_ = KeyTable();
    int code = read_text(inputs[i]);
    EXPECT_TRUE(code == -1 || code == 255) << "input " << i << " ended with " << code;
  }
  // Many headers: the 33rd ends the run.
  reset_set();
  std::string headers;
  for (int i = 0; i < 40; ++i) headers += "#m" + std::to_string(i) + " (1,1)\r\n";
  captured_errors().clear();
  EXPECT_EQ(read_text(headers), 255);
  EXPECT_EQ(errors(), "MENUMAX over!\r\n");
}

}  // namespace
}  // namespace menufile_test
