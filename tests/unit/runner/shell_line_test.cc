// Lines that go whole to the interpreter, and the scripts it gets: the
// values stand beside the script in MENU_VALUE_n, the script holds only
// references to them.  Cases are written with the value between two %.
#include "menu/runner/shell_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "menu/runner/xsystem.h"
#include "platform/error_stream.h"
#include "platform/own_environment.h"
#include "tests/unit/runner/runner_fixture.h"

namespace {

using runner_test::Masked;
using Strings = std::vector<std::string>;

// Checks the choice between the runner and the interpreter, the script built for the interpreter,
// the variables that carry the values, and the status that comes back from xsystem. The table
// tests pass each case through masked, which drops the percent signs and gives the text with a
// mask of equal length that marks the value bytes. The later tests change state of the whole
// process, the environment and the error sink, so they clear it again before they end.
Masked masked(const std::string& written) { return runner_test::masked(written, '%', '%'); }

// A digit before '>' makes the line go whole when it stands as a word of its own: "make 2>>log"
// does, while in "cc x2>err" the 2 belongs to the word x2. The form 2>&1 is the runner's own work.
// A '$' counts when an expansion starts there, so "prog $ x$" stays with the runner, yet the
// unclosed "$(NOSUCH" does not.
TEST(ShellLine, SyntaxTheRunnerDoesNotCarryOutSendsTheLineWhole) {
  struct {
    const char* line;
    bool whole;
  } cases[] = {
      // line                      whole
      {"true && date", true},
      {"ls -d /tmp; date", true},
      {"sleep 1 &", true},
      {"false || date", true},
      {"ls ~ /tmp", true},
      {"ls ~/x", true},
      {"cat <~/x", true},
      {"echo $HOME", true},
      {"echo \"$HOME\"", true},
      {"echo \"`date`\"", true},
      {"echo $(date)", true},
      {"(cd /tmp)", true},
      {"echo {a,b}", true},
      {"cat <<E", true},
      {"grep x * 2>/dev/null", true},
      {"make 2>>log", true},
      {"prog 0<in", true},
      // What the runner does itself, and syntax within quotes or escaped.
      {"ls -l | sort > out 2>&1 < in", false},
      {"cc x2>&1", false},
      {"cc x2>err", false},
      {"ls a~b", false},
      {"echo 'a; b && c'", false},
      {"echo \"a; b\" a\\;b \"\\$HOME\"", false},
      {"prog $ x$", false},
      {"prog $(NOSUCH", true},
      // A value's bytes never count.
      {"ls %; date%", false},
      {"ls %~ $HOME `x` && (y) {}%", false},
      {"ls %x%~", false},
      {"ls % %~", true},  // the value's blank ends the word: '~' begins one
      {"echo %'%; date", true},
  };
  for (const auto& c : cases) {
    const Masked line = masked(c.line);
    // The text's end bounds both strings: a written byte has a zero in the mask, so the mask
    // cannot be measured as a C string.
    EXPECT_EQ(line_needs_shell(line.text.c_str(), line.mask.c_str()), c.whole) << c.line;
  }
}

// The form of a reference depends on the quoting around it. Outside quotes it brings its own
// double quotes, and the value splits at its blanks: "a b\t*" becomes three references. An
// assignment or a case word does not split, so x=%a b% gives one. Within "..." the reference
// stands bare. Within '...' the quote is closed before the reference and opened again after it,
// since single quotes would keep the reference from being expanded.
TEST(ShellLine, ScriptsHoldReferencesWhereTheValuesStood) {
  struct {
    const char* text;
    const char* script;
    // The first entry belongs to MENU_VALUE_1, the second to MENU_VALUE_2, and so on in the order
    // of the script.
    Strings values;
  } cases[] = {
      // text                            script                                      values
      {"ls %a b\t*%",
       R"(ls "${MENU_VALUE_1}" "${MENU_VALUE_2}"	"${MENU_VALUE_3}")",
       {"a", "b", "*"}},
      {"echo \"a%b c%d\"", R"(echo "a${MENU_VALUE_1}d")", {"b c"}},
      {"echo 'a%b'c%d'", R"(echo 'a'"${MENU_VALUE_1}"'d')", {"b'c"}},
      {"echo $'a%b%'", R"(echo $'a'"${MENU_VALUE_1}"$'')", {"b"}},
      {"echo \"${X:-%$(touch P)%}\"", R"(echo "${X:-${MENU_VALUE_1}}")", {"$(touch P)"}},
      {"echo ${X:-${Y:-%v%}}", R"(echo ${X:-${Y:-"${MENU_VALUE_1}"}})", {"v"}},
      {"echo a;(echo b)#%\ntouch P%", R"(echo a;(echo b)#"${MENU_VALUE_1}")", {"\ntouch P"}},
      {"x=%a b%; y", R"(x="${MENU_VALUE_1}"; y)", {"a b"}},
      {"case %a b% in %c d%) e %f g%;; %h i%) ;; esac %j k%",
       R"(case "${MENU_VALUE_1}" in "${MENU_VALUE_2}") e "${MENU_VALUE_3}" "${MENU_VALUE_4}";; )"
       R"("${MENU_VALUE_5}") ;; esac "${MENU_VALUE_6}" "${MENU_VALUE_7}")",
       {"a b", "c d", "f", "g", "h i", "j", "k"}},
      {"echo `echo %v%`", R"(echo `echo "${MENU_VALUE_1}"`)", {"v"}},
      {"echo $%v% \\%w%", R"(echo \$"${MENU_VALUE_1}" "${MENU_VALUE_2}")", {"v", "w"}},
      // Where a shell evaluates the text again, only plain integers or
      // names go; anything else goes as "@".
      {"echo $(( %12% + %a[$(touch P)]% ))",
       R"(echo $(( ${MENU_VALUE_1} + ${MENU_VALUE_2} )))",
       {"12", "@"}},
      {"((n = %x%))", "((n = ${MENU_VALUE_1}))", {"@"}},
      {"let n=%-3%", R"(let n="${MENU_VALUE_1}")", {"-3"}},
      {"[[ %a[$(x)]% -eq 1 ]]", R"([[ "${MENU_VALUE_1}" -eq 1 ]])", {"@"}},
      {"[[ -f %a b% ]]", R"([[ -f "${MENU_VALUE_1}" "${MENU_VALUE_2}" ]])", {"a", "b"}},
      {"echo \"${a[%i%]}\" ${s:%o%:2}",
       R"(echo "${a[${MENU_VALUE_1}]}" ${s:"${MENU_VALUE_2}":2})",
       {"@", "@"}},
      {"a=([%k%]=1)", R"(a=(["${MENU_VALUE_1}"]=1))", {"@"}},
      {"declare -i n; n=%v%", R"(declare -i n; n="${MENU_VALUE_1}")", {"@"}},
      {"echo $(( $(echo %v%) ))", R"(echo $(( $(echo "${MENU_VALUE_1}") )))", {"@"}},
      {"read -p %Name:% %n a[x]%",
       R"(read -p "${MENU_VALUE_1}" "${MENU_VALUE_2}" "${MENU_VALUE_3}")",
       {"Name:", "n", "@"}},
      {"true && printf -v %a[$(x)]% x", R"(true && printf -v "${MENU_VALUE_1}" x)", {"@"}},
      {"unset %v%; test -v %w[1]%",
       R"(unset "${MENU_VALUE_1}"; test -v "${MENU_VALUE_2}")",
       {"v", "@"}},
  };
  for (const auto& c : cases) {
    const Masked text = masked(c.text);
    // What passes depends on the place. In arithmetic 12 and -3 go through but the name x becomes
    // "@", because a shell would evaluate what x holds in turn; read and unset take a variable's
    // name, so n and v pass there, while a[x] does not.
    const ShellScript script = shell_script(text.text, text.mask);
    EXPECT_EQ(script.text, c.script) << c.text;
    EXPECT_EQ(script.values, c.values) << c.text;
  }
  // Without values the script is the text as written.
  EXPECT_EQ(shell_script("echo 'a' \"$b\" `c`", {}).text, "echo 'a' \"$b\" `c`");
}

TEST(ShellLine, ValueVariablesHoldOnlyWhileTheyLive) {
  // One name is set beforehand and the other is not, so that the end of the block shows both ways
  // back: an old value returned and a new variable removed.
  platform::env_set("MENU_VALUE_1", "earlier");
  platform::env_unset("MENU_VALUE_2");
  {
    // The object needs a name: an unnamed temporary would be destroyed at the end of its
    // statement, before the checks below.
    const ValueVariables variables({"a", "b"});
    ASSERT_TRUE(variables.complete());
    EXPECT_STREQ(platform::env_get("MENU_VALUE_1"), "a");
    EXPECT_STREQ(platform::env_get("MENU_VALUE_2"), "b");
  }
  EXPECT_STREQ(platform::env_get("MENU_VALUE_1"), "earlier");
  EXPECT_EQ(platform::env_get("MENU_VALUE_2"), nullptr);
  platform::env_unset("MENU_VALUE_1");
}

std::string told;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the error sink's
// The sink gets no context argument, so the bytes go to a variable at namespace scope. Appending
// joins a message that arrives in several calls.
void tell(const char* bytes, size_t length) { told.append(bytes, length); }

TEST(ShellLine, AWholeLineWhoseInterpreterCannotStartGives127) {
  setenv("COMSPEC", "/nonexistent/sh", 1);
  told.clear();
  platform::set_error_sink(tell);
  // The ';' is what sends this line to the interpreter named by COMSPEC; a plain "true" would not
  // need one.
  const XsystemResult result = xsystem("true; true");
  platform::set_error_sink(nullptr);
  // Must come before the last check, which needs an interpreter that starts.
  unsetenv("COMSPEC");
  EXPECT_EQ(result.status, 0x007F);
  EXPECT_EQ(told, "menu: /nonexistent/sh: No such file or directory\n");
  // The line's status is the shell's.
  EXPECT_EQ(xsystem("true; exit 3").status, 0x0300);
}

}  // namespace
