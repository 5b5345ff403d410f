// Lines that hold shell syntax of their own run as sh runs them, through
// the real program; and whatever a value holds, no shell (dash, bash, as
// COMSPEC or /bin/sh) ever runs it: the attacks below would make PWNED,
// which the check of the working directory would find.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/terminal_check.h"
#include "tests/support/pty_screen.h"

namespace {

using namespace terminal_check;

constexpr char kPwn[] = "$(touch PWNED)";

class ShellLineE2e : public TerminalCheckTest {
 protected:
  // Runs the menu's one command item and gives what it wrote into "out".
  // References are written @(NAME), so that $(...) and $((...)) are the
  // shell's.
  std::string run_line(const std::string& command, const std::vector<std::string>& env) {
    write_menu("line.m", "#ESC @\n#1 (1,1)[70]\n'Lines', 0\n'Run', !'" + command + "'\n");
    auto screen = start({"line"}, env);
    menu_in(*screen, "Run");
    screen->send("\r");
    return collect(*screen);
  }

  std::string collect(PtyScreen& screen) {
    screen.wait_for_text(kDone, 10000);
    if (fs::exists(dir_ / "out")) own_files_.insert("out");
    expect_restored(screen, 0);
    std::string out = read_text(dir_ / "out");
    fs::remove(dir_ / "out");
    own_files_.erase("out");
    clear_records();
    return out;
  }

  std::string year() const {
    std::string out;
    FILE* date = popen("date +%Y", "r");
    char buffer[16];
    while (fgets(buffer, sizeof buffer, date) != nullptr) out += buffer;
    pclose(date);
    return out;
  }
};

TEST_F(ShellLineE2e, LinesWithShellSyntaxRunAsInSh) {
  const std::string value = "a b;$(touch PWNED)*";
  const std::string home = dir_.string();
  struct {
    std::string command;
    std::string out;
  } cases[] = {
      // command                                          out
      {"true && date +%Y > out", year()},
      {"ls -d /tmp > out; date +%Y >> out", "/tmp\n" + year()},
      {"false || printf %s\\\\n or > out", "or\n"},
      {"sleep 1 & printf started > out", "started"},
      {"printf %s\\\\n ~ $HOME > out", home + "\n" + home + "\n"},
      {"echo a; echo b > out", "b\n"},
      {"sh -c \"echo err 1>&2\" 2>out", "err\n"},
      // Values stay data, split at their blanks where unquoted.
      {"printf \"<%s>\\n\" @(V) \"@(V)\" > out; true",
       "<a>\n<b;$(touch>\n<PWNED)*>\n<" + value + ">\n"},
      {"for w in @(V); do printf \"<%s>\\n\" \"$w\"; done > out", "<a>\n<b;$(touch>\n<PWNED)*>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(run_line(c.command, {"V=" + value}), c.out);
  }
}

// The attacks, each as a command and the value it is given; what the
// command writes into out.
struct Attack {
  const char* name;
  std::string command;
  std::string value;
  std::string out;
  bool whole = true;  // out is all the command wrote, else a part of it
};

std::vector<Attack> attacks() {
  const std::string pwn = kPwn;
  const std::string line_feed = "x\ntouch PWNED\n";
  return {
      {"default", "echo \"${X:-@(V)}\" > out", pwn, pwn + "\n"},
      {"unset default", "echo \"${X-@(V)}\" > out", pwn, pwn + "\n"},
      {"assign default", "echo \"${X=@(V)}\" > out", pwn, pwn + "\n"},
      {"error text", "(echo \"${X:?@(V)}\") 2> out; true", pwn, pwn, false},
      {"nested", "echo \"${X:-${Y:-@(V)}}\" > out", pwn, pwn + "\n"},
      {"unquoted default", "echo ${X:-@(V)} > out", pwn, "$(touch PWNED)\n"},
      {"comment after )", "echo a > out;(echo b >> out)#@(V)", line_feed, "a\nb\n"},
      {"arithmetic", "(echo $(( @(V) + 1 )) > out); true", "a[$(touch PWNED)]", "", false},
      // W holds a[$(touch PWNED)] (a name of a variable whose text runs).
      {"arithmetic name", "(echo $(( @(V) + @(W) )) > out); true", "MENU_VALUE_2", "", false},
      {"arithmetic integer", "echo $(( @(V) + 1 )) > out", "41", "42\n"},
      {"case pattern", "case x in @(V)) echo hit > out;; *) echo miss > out;; esac",
       "*|$(touch PWNED)", "miss\n"},
      {"case word", "case @(V) in *PWNED*) echo hit > out;; esac", pwn, "hit\n"},
      {"here-document", "cat > out <<E; true @(V)", "\n$(touch PWNED)\nE\n", "", false},
      {"backquotes", "echo `echo \"@(V)\"` > out", "`touch PWNED`", "`touch PWNED`\n"},
      {"internal command", "echo @(V) > out", "$(touch PWNED);`touch PWNED`",
       "$(touch PWNED);`touch PWNED`\n"},
  };
}

class ShellAttack : public ShellLineE2e, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShellAttack, NoValueEverRuns) {
  const std::string comspec = std::string("COMSPEC=") + GetParam();
  for (const Attack& a : attacks()) {
    SCOPED_TRACE(a.name);
    const std::string out = run_line(a.command, {comspec, "V=" + a.value, "W=a[$(touch PWNED)]"});
    if (a.whole) {
      EXPECT_EQ(out, a.out);
    } else {
      EXPECT_NE(out.find(a.out), std::string::npos) << out;
    }
  }
}

TEST_P(ShellAttack, ChosenAndTypedValuesNeverRun) {
  const std::string comspec = std::string("COMSPEC=") + GetParam();
  fs::create_directory(dir_ / "files");
  own_files_.insert("files");
  write_file(std::string("files/") + kPwn, "");
  // A directory menu over a file named $(touch PWNED); an input menu that
  // takes the same text typed; an item's own command before a jump.
  write_menu("chosen.m",
             "#dir (1,1)[50*3]\n<files/*>, 0, %CHOSEN\n"
             "'$F', !'echo \"${X:-$(CHOSEN)}\" > out'\n");
  auto chosen = start({"chosen"}, {comspec});
  menu_in(*chosen, "touch PWNED");
  chosen->send("\r");
  EXPECT_EQ(collect(*chosen), std::string(kPwn) + "\n");

  write_menu("typed.m",
             "#ask (1,1)[40]\n'Ask', 0\n'Value ____________________', #run, %TYPED\n\n"
             "#run (1,6)[40]\n'Run', 0\n'Go', !'echo \"${X:-$(TYPED)}\" > out'\n");
  auto typed = start({"typed"}, {comspec});
  menu_in(*typed, "Value");
  typed->send(std::string(kPwn) + "\r");
  ASSERT_TRUE(typed->wait_for_text("Go")) << typed->text();
  typed->send("\r");
  EXPECT_EQ(collect(*typed), std::string(kPwn) + "\n");

  write_menu("own.m",
             "#ESC @\n#1 (1,1)[40]\n'Own', 0\n'Go', #1, !'echo a;echo \"${X:-@(V)}\" > out'\n");
  auto own = start({"own"}, {comspec, std::string("V=") + kPwn});
  menu_in(*own, "Go");
  own->send("\r");
  own->settle(300);
  own->send("\x1b");
  EXPECT_EQ(collect(*own), std::string(kPwn) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellAttack, ::testing::Values("/bin/dash", "/bin/bash"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(5);
                         });

}  // namespace
