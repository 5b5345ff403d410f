// Hostile data: file names and lines of text files that look like variable
// references or carry control functions.  What a directory entry or a line
// holds is shown and stored as it is; what reaches the terminal or the
// standard error stream never carries a control function, whether the
// menu file, a variable's value or the data put it there.  docs/bad-input.md
// lists the cases.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/terminal_check.h"
#include "tests/support/pty_screen.h"

namespace {

using namespace terminal_check;

class HostileDataTest : public TerminalCheckTest {
 protected:
  // No control function of the data reached the terminal.
  void expect_no_injection(const PtyScreen& screen) {
    const std::string& out = screen.output();
    EXPECT_EQ(out.find("\x1b]52"), std::string::npos) << tail_of(out);
    EXPECT_EQ(out.find("SGk\x07"), std::string::npos) << tail_of(out);
    EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos) << tail_of(out);
  }
};

// An OSC 52 sequence (a clipboard write), ended by BEL.
const std::string kClipboardName = "\x1b]52;c;SGk\x07.txt";

// The directory menu lists the files with the template "none/$F" and
// stores the chosen line in CHOSEN; the second menu shows CHOSEN and
// stores into the file it names, which cannot be made (no directory none).
const char kChooserMenu[] =
    "#1 (2,2)[60*3]\n"
    "<*.txt>, 0, %CHOSEN\n"
    "\"none/$F\", #2\n"
    ", #2\n"
    ", #2\n"
    "\n"
    "#2 (2,8)[60]\n"
    "'Second', 0, >%CHOSEN\n"
    "'last: $(CHOSEN)', 4\n";

TEST_F(HostileDataTest, FileNamesInADirectoryMenu) {
  write_file(kClipboardName, "");
  write_file("a$(HOME)b.txt", "");
  write_menu("files.m", kChooserMenu);
  struct Case {
    const char* name;
    const char* keys;          // on the directory menu
    const char* second_shows;  // the row of the second menu
    std::string message;       // the failed store's, on standard error
  };
  const Case cases[] = {
      // Names sort in byte order: ESC before 'a'.
      {"clipboard", "\r", "last: none/ ]52;c;SGk .txt",
       "none/?]52;c;SGk?.txt: No such file or directory\n"},
      {"reference", "\x1bOB\r", "last: none/a$(HOME)b.txt",
       "none/a$(HOME)b.txt: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = start({"files"});
    menu_in(*screen, "none/a$(HOME)b.txt");
    EXPECT_TRUE(screen->contains("none/ ]52;c;SGk .txt")) << screen->text();
    screen->send(c.keys);
    ASSERT_TRUE(screen->wait_for_text(c.second_shows)) << screen->text();
    screen->send("\r");
    screen->settle(200);
    EXPECT_FALSE(screen->exited());
    screen->send("k");  // the failed store's message waits for a key
    EXPECT_EQ(finish(*screen), c.message);
    expect_restored(*screen, 4);
    expect_no_injection(*screen);
    clear_records();
  }
}

TEST_F(HostileDataTest, LinesOfATextFile) {
  // The last line holds a C1 CSI in UTF-8 form, as a file name written on
  // Linux would; in a Shift-JIS text its second byte starts no character.
  write_file("lines.txt",
             "row $(HOME) end\n\x1b]52;c;SGk\x07 tail\nC1 \xc2\x9b"
             "31m red\n");
  write_menu("lines.m",
             "#1 (2,2)[40*3]\n"
             "'Lines', 0, <lines.txt, >picked.txt\n"
             ", 3\n, 3\n, 3\n");
  own_files_.insert("picked.txt");
  // Converted for a UTF-8 terminal, and passed through unchanged.
  for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=C"}) {
    SCOPED_TRACE(locale);
    auto screen = start({"lines"}, {locale});
    menu_in(*screen, "row $(HOME) end");
    EXPECT_TRUE(screen->contains(" ]52;c;SGk  tail")) << screen->text();
    EXPECT_TRUE(screen->contains("31m red")) << screen->text();
    screen->send("\r");
    expect_restored(*screen, 3);
    expect_no_injection(*screen);
    // Stored as the file holds it (the line end is the store's own).
    EXPECT_EQ(read_text(dir_ / "picked.txt"), "row $(HOME) end\n");
    clear_records();
  }
}

TEST_F(HostileDataTest, MessagesQuoteControlCharacters) {
  // Values that carry an escape sequence, or bytes of no character of the
  // run's encoding, into a command's program word and into a
  // redirection's file name: the runner's messages show '?'.
  write_menu("cmd.m",
             "#1 (2,2)[30]\n"
             "'Commands', 0\n"
             "'Program', #1, !'$(EVIL)'\n"
             "'Redirect', 5, !'echo x >none/$(EVIL)'\n");
  struct Case {
    const char* name;
    const char* locale;
    std::string evil;
    const char* quoted;
  };
  const Case cases[] = {
      {"escape sequence", "LC_ALL=C.UTF-8", "\x1b]52;c;SGk\x07x", "?]52;c;SGk?x"},
      // A lone 9Bh is CSI to a terminal that takes 8-bit controls.
      {"lone 9Bh in UTF-8", "LC_ALL=C.UTF-8",
       "\x9b"
       "31m\xc3\xa9\xff",
       "?31m\xc3\xa9?"},
      // In code page 932: bytes no character has, a lead byte at the end.
      {"not code page 932", "LC_ALL=C", "\xfdq\xa0\x93\xfa\xe0", "?q?\x93\xfa?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = start({"cmd"}, {c.locale, "EVIL=" + c.evil});
    menu_in(*screen, "Redirect");
    const size_t before = screen->output().size();
    screen->send("\r");  // the program: not found, and the menu comes back
    // Back on its own screen, and so in its own mode: keys typed while the
    // terminal is the command's would reach it through the line discipline
    // (Enter as a line feed).
    ASSERT_TRUE(screen->wait_until([&] {
      return screen->output().find("\x1b[?1049h", before) != std::string::npos;
    })) << screen->text();
    screen->settle();
    ASSERT_TRUE(screen->contains("Redirect")) << screen->text();
    screen->send("R\r");
    const std::string err = finish(*screen);
    expect_restored(*screen, 5);
    EXPECT_NE(err.find(": " + std::string(c.quoted) + ": command not found\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("none/" + std::string(c.quoted)), std::string::npos) << err;
    EXPECT_EQ(err.find_first_of("\x1b\x07\x9b\xff\xfd\xa0"), std::string::npos) << err;
    expect_no_injection(*screen);
    clear_records();
  }
}

}  // namespace
