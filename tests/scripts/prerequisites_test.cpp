// Runs scripts/prerequisites on a make-believe machine: the path holds only
// stand-ins for dpkg-query, id, apt-get and sudo, which keep the installed
// packages and every apt-get call in files, so the script's choices show
// without touching the real system.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

// The script is found from the place of this source file, whatever the working directory.
// Searching from the right keeps it correct when the checkout itself lies under another folder
// called tests.
std::string scriptPath() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/scripts/prerequisites";
}

// The order counts: the expected calls and messages list missing packages in the order of these
// two texts.
const char kNeeded[] =
    "cmake g++ libgtest-dev libedit-dev nlohmann-json3-dev libcli11-dev "
    "libboost-dev";
const char kOptional[] =
    "chromium libxml2-utils python3-jsonschema r-base-core poppler-utils tmux "
    "emscripten node-acorn npm";

struct Outcome {
  // It stays -1 when the script was ended by a signal and did not exit.
  int status = -1;
  std::string out;
  std::string err;
  std::string calls;      // one line per apt-get call, "sudo " before one
  std::string installed;  // the packages installed afterwards, one a line
};

// What the make-believe machine is like.
struct Machine {
  std::string installed;      // packages installed at the start, by blanks
  std::string known;          // those apt-get finds without an update
  std::string afterUpdate;    // those it finds only after one
  // The cases fill these members by position, so a new one belongs at the end. {fewer, "", "",
  // true, true, false} is a root user with sudo but no apt-get.
  bool root = true;
  bool hasSudo = true;
  bool hasAptGet = true;
};

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added blank closes the last word; without it "cmake g++" would give only cmake. Several
  // blanks in a row give no empty words.
  for (char c : text + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Words separated by blanks, one a line.
std::string linesOf(const std::string& text) {
  std::string lines;
  for (const std::string& word : wordsOf(text)) lines += word + "\n";
  return lines;
}

class MakeBelieve : public TempFolder {
 public:
  MakeBelieve() : TempFolder("prerequisites") {}

  void tool(const std::string& name, const std::string& body) const {
    put("bin/" + name, "#!/bin/sh\n" + body);
    // The tools are started as programs through the path, which needs the execute bit.
    chmod(at("bin/" + name).c_str(), 0755);
  }

  // The stand-ins use shell built-ins only: the path holds nothing else.
  Outcome run(const Machine& machine,
              const std::vector<std::string>& arguments = {}) {
    mkdir(at("bin").c_str(), 0755);
    put("installed", linesOf(machine.installed));
    put("known", linesOf(machine.known));
    put("after-update", linesOf(machine.afterUpdate));
    // The file is there from the start, so a run without any apt-get call reads as an empty text.
    put("calls", "");
    const std::string state = path();
    // The empty loop leaves p at the last argument, the package name, whatever options stand
    // before it.
    tool("dpkg-query",
         "for p; do :; done\n"
         "while read -r name; do\n"
         "  [ \"$name\" = \"$p\" ] && { printf 'install ok installed'; "
         "exit 0; }\n"
         "done < " + state + "/installed\n"
         "echo \"dpkg-query: no packages found matching $p\" >&2\n"
         "exit 1\n");
    // sudo makes the commands it runs root.
    tool("id", machine.root ? "echo 0\n"
                            : "if [ -n \"$AS_ROOT\" ]; then echo 0; "
                              "else echo 1000; fi\n");
    if (machine.hasSudo)
      tool("sudo", "printf 'sudo ' >> " + state +
                       "/calls\nAS_ROOT=yes exec \"$@\"\n");
    // The call is logged before the check for root, so a refused call shows too. An update adds
    // the after-update names to the known ones. An install looks up every package before it adds
    // the first, so one unknown name leaves the installed list as it was.
    if (machine.hasAptGet)
      tool("apt-get",
           "echo \"apt-get $*\" >> " + state + "/calls\n"
           "[ \"$(id -u)\" = 0 ] || { echo 'E: not root' >&2; exit 100; }\n"
           "if [ \"$1\" = update ]; then\n"
           "  while read -r p; do echo \"$p\" >> " + state + "/known; done"
           " < " + state + "/after-update\n"
           "  exit 0\n"
           "fi\n"
           "[ \"$1\" = install ] && [ \"$2\" = -y ] || exit 64\n"
           "shift 2\n"
           "for p; do\n"
           "  found=no\n"
           "  while read -r k; do [ \"$k\" = \"$p\" ] && found=yes; done"
           " < " + state + "/known\n"
           "  [ $found = yes ] || { echo \"E: Unable to locate package $p\" "
           ">&2; exit 100; }\n"
           "done\n"
           "for p; do echo \"$p\" >> " + state + "/installed; done\n");

    std::vector<std::string> words = {scriptPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so that vector must stay alive and unchanged
    // until execve has used them. The null pointer ends the list.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string pathVariable = "PATH=" + at("bin");
    // PATH is the whole environment: nothing set in the tester's shell, not even an AS_ROOT,
    // reaches the script.
    char* environment[] = {pathVariable.data(), nullptr};
    const std::string out = at("stdout"), err = at("stderr");
    const pid_t child = fork();
    if (child == 0) {
      const int toOutput = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int toError = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(toOutput, 1);
      dup2(toError, 2);
      execve(argv[0], argv.data(), environment);
      // Reached only if execve fails. _exit ends the child at once, without running the exit
      // handlers or flushing the buffers it copied from the test program.
      _exit(127);
    }
    int status = 0;
    // The files are read only after the script has ended, when its output is complete.
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = contents("stdout");
    outcome.err = contents("stderr");
    outcome.calls = contents("calls");
    outcome.installed = contents("installed");
    return outcome;
  }
};

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Where a package is known only after an update, the same install line is expected twice with the
// update between: the first try fails, the second succeeds. A direct install that works must not
// be followed by an update.
TEST(Prerequisites, InstallsWhatIsMissing) {
  const std::string all = std::string(kNeeded) + " " + kOptional;
  const struct {
    const char* what;
    Machine machine;
    std::vector<std::string> arguments;
    std::string calls;
    std::string says;  // on standard output
  } cases[] = {
      {"nothing missing: apt-get is left alone, the optional ones named",
       {kNeeded, "", ""},
       {},
       "",
       std::string("note: some tests are skipped without: ") + kOptional},
      {"everything there with --all",
       {all, "", ""},
       {"--all"},
       "",
       ""},
      {"one package missing, known to apt-get",
       {"cmake g++ libgtest-dev libedit-dev nlohmann-json3-dev libboost-dev",
        "libcli11-dev", ""},
       {},
       "apt-get install -y libcli11-dev\n",
       "installing libcli11-dev\n"},
      {"a package that apt-get finds only after an update",
       {"cmake g++ libgtest-dev libedit-dev nlohmann-json3-dev libboost-dev",
        "", "libcli11-dev"},
       {},
       "apt-get install -y libcli11-dev\napt-get update\n"
       "apt-get install -y libcli11-dev\n",
       "installing libcli11-dev\n"},
      {"not root: through sudo",
       {"cmake g++ libgtest-dev libedit-dev nlohmann-json3-dev", "",
        "libcli11-dev libboost-dev", false},
       {},
       "sudo apt-get install -y libcli11-dev libboost-dev\n"
       "sudo apt-get update\n"
       "sudo apt-get install -y libcli11-dev libboost-dev\n",
       "installing libcli11-dev libboost-dev\n"},
      {"--all installs the optional ones in the same call",
       {"cmake g++ libgtest-dev libedit-dev nlohmann-json3-dev libcli11-dev "
        "libboost-dev chromium tmux emscripten node-acorn npm",
        "libxml2-utils python3-jsonschema r-base-core poppler-utils", ""},
       {"--all"},
       "apt-get install -y libxml2-utils python3-jsonschema r-base-core "
       "poppler-utils\n",
       "installing libxml2-utils python3-jsonschema r-base-core "
       "poppler-utils\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBelieve machine;
    const Outcome outcome = machine.run(c.machine, c.arguments);
    EXPECT_EQ(0, outcome.status) << outcome.err;
    EXPECT_EQ(c.calls, outcome.calls);
    // An empty text is found in any output, so a case with nothing to say passes here, and the
    // check below makes sure that no installation was announced.
    EXPECT_TRUE(holds(outcome.out, c.says)) << outcome.out;
    if (c.calls.empty()) {
      EXPECT_FALSE(holds(outcome.out, "installing"));
    }
    // Afterwards every package the run needs is there.
    std::string wanted = kNeeded;
    // The only argument used in this table is --all, so any argument means that the optional
    // packages are wanted too.
    if (!c.arguments.empty()) wanted += std::string(" ") + kOptional;
    // The line ends on both sides make the whole name match and not a part of a longer one; the
    // one put in front lets the first line match as well.
    for (const std::string& package : wordsOf(wanted))
      EXPECT_TRUE(holds("\n" + outcome.installed, "\n" + package + "\n"))
          << package << " not installed";
  }
}

// Where it cannot install, it names the packages, installs nothing and
// fails.
TEST(Prerequisites, NamesWhatItCannotInstall) {
  const std::string needsTwo = "l9static needs: libcli11-dev libboost-dev\n";
  // The needed packages without libcli11-dev and libboost-dev, the two that needsTwo names.
  const char* const fewer =
      "cmake g++ libgtest-dev libedit-dev nlohmann-json3-dev";
  const struct {
    const char* what;
    Machine machine;
    std::vector<std::string> arguments;
    std::string calls;
    std::string says;  // on the error stream
  } cases[] = {
      {"neither root nor sudo",
       {fewer, "libcli11-dev libboost-dev", "", false, false},
       {},
       "",
       needsTwo + "installing needs root or sudo:  apt-get install -y "
                  "libcli11-dev libboost-dev\n"},
      {"no apt-get",
       {fewer, "", "", true, true, false},
       {},
       "",
       needsTwo + "there is no apt-get here to install it with\n"},
      {"--all without a way to install names the optional ones too",
       {kNeeded, "", "", false, false},
       {"--all"},
       "",
       std::string("l9static needs: ") + kOptional + "\n"},
      {"apt-get cannot find a package even after an update",
       {fewer, "libboost-dev", ""},
       {},
       "apt-get install -y libcli11-dev libboost-dev\napt-get update\n"
       "apt-get install -y libcli11-dev libboost-dev\n",
       "l9static needs: libcli11-dev libboost-dev\n"
       "apt-get did not install it\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBelieve machine;
    const Outcome outcome = machine.run(c.machine, c.arguments);
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(c.calls, outcome.calls);
    EXPECT_TRUE(holds(outcome.err, c.says)) << outcome.err;
    // The list must be exactly as at the start. In the last case libboost-dev could be found but
    // libcli11-dev could not, and neither may be added.
    EXPECT_EQ(linesOf(c.machine.installed), outcome.installed);
  }
}

// A default Machine is root, has apt-get and lacks every package, so the empty calls show that the
// arguments are checked before anything is installed. Wrong usage exits with 2, apart from the 1
// of a failed installation, and a repeated --all counts as wrong.
TEST(Prerequisites, RefusesUnknownArguments) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--al"}, {"--all", "--all"}}) {
    MakeBelieve machine;
    const Outcome outcome = machine.run(Machine{}, arguments);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("usage: scripts/prerequisites [--all]\n", outcome.err);
    EXPECT_EQ("", outcome.calls);
  }
}

}  // namespace
