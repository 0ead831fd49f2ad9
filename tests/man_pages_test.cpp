// The man page of every program, made at build time from its --help: each
// renders without a warning of the man tools, has the sections of a manual
// page, and says word for word what the help says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run.hpp"

namespace {

using testing_support::FindOnPath;
using testing_support::RunCommand;
using testing_support::RunIn;
using testing_support::TempDir;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

std::vector<std::string> ManPages() {
  std::vector<std::string> names;
  std::istringstream list(SHAPEKIT_MAN_PAGES);
  for (std::string name; std::getline(list, name, ',');)
    names.push_back(name);
  return names;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

TEST(ManPages, EveryProgramHasOne) {
  std::vector<std::string> expected = {"unshape",   "reshape",   "trackfit", "slotfill",
                                       "linescale", "shapeview", "shapeobj", "shapediff"};
  for (const auto& name : expected) {
    EXPECT_NE(std::find(ManPages().begin(), ManPages().end(), name), ManPages().end()) << name;
  }
  for (const auto& name : ManPages()) {
    const std::filesystem::path page = std::filesystem::path(SHAPEKIT_MAN_DIR) / (name + ".1");
    ASSERT_TRUE(std::filesystem::exists(page)) << page;
    std::ifstream in(page);
    std::ostringstream text;
    text << in.rdbuf();
    for (const char* section :
         {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH \"OPTIONS\"\n",
          ".SH \"EXIT STATUS\"\n", ".SH \"FILES\"\n", ".SH \"EXAMPLES\"\n"}) {
      EXPECT_NE(text.str().find(section), std::string::npos) << name << ": " << section;
    }
  }
}

TEST(ManPages, RenderWithoutWarningsAndSayWhatTheHelpSays) {
  const std::string groff = FindOnPath({"groff"});
  if (groff.empty()) GTEST_SKIP() << "groff is not installed (Debian: groff, man-db)";
  TempDir dir;
  for (const auto& name : ManPages()) {
    SCOPED_TRACE(name);
    const std::string page = std::string(SHAPEKIT_MAN_DIR) + "/" + name + ".1";
    const auto check = RunCommand({groff, "-man", "-Tutf8", "-ww", "-z", page}, dir.path());
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.output, "");

    // The page as a terminal shows it, plain: no bold, no underline, and
    // the minus sign of an option read as the "-" that the help has.
    const auto shown = RunCommand({groff, "-man", "-Tutf8", "-P-cbou", "-rLL=100n", page},
                                  dir.path(), {"LC_ALL=C.UTF-8"});
    ASSERT_EQ(shown.status, 0) << shown.output;
    std::vector<std::string> page_words = Words(Replaced(shown.output, "\u2212", "-"));
    const auto help = RunIn(dir.path(), name, {"--help"});
    ASSERT_EQ(help.status, 0);
    std::vector<std::string> help_words = Words(help.output);

    // The page: its title line, NAME (the name, "-", the purpose), then the
    // help from the usage on, section names for the help's headings, and
    // the footer.
    std::string upper = name;
    for (auto& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string title = upper + "(1)";
    ASSERT_GE(page_words.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(page_words.begin(), page_words.begin() + 5),
              (std::vector<std::string>{title, "User", "Commands", title, "NAME"}));
    EXPECT_EQ(std::vector<std::string>(page_words.end() - 3, page_words.end()),
              (std::vector<std::string>{"shapekit", SHAPEKIT_VERSION, title}));
    const std::vector<std::string> heading_of = {"Usage:",  "Options:", "Exit",
                                                 "status:", "Files:",   "Examples:"};
    const std::vector<std::string> section = {"SYNOPSIS", "OPTIONS", "EXIT",
                                              "STATUS",   "FILES",   "EXAMPLES"};
    for (auto& word : help_words) {
      const auto at = std::find(heading_of.begin(), heading_of.end(), word);
      if (at != heading_of.end()) word = section[static_cast<std::size_t>(at - heading_of.begin())];
    }
    // The purpose is the help's line after the usage, NAME's text on the page.
    const std::string purpose = help.output.substr(0, help.output.find("\n\n"));
    const std::string purpose_line = purpose.substr(purpose.rfind('\n') + 1);
    const auto purpose_words = Words(purpose_line);
    std::vector<std::string> name_words = {name, "-"};
    name_words.insert(name_words.end(), purpose_words.begin(), purpose_words.end());
    EXPECT_EQ(
        std::vector<std::string>(page_words.begin() + 5,
                                 page_words.begin() + 5 + static_cast<long>(name_words.size())),
        name_words);
    // DESCRIPTION stands where the help has its blank line after the purpose.
    const auto usage_words = Words(purpose.substr(0, purpose.rfind('\n')));
    std::vector<std::string> expected(help_words.begin(),
                                      help_words.begin() + static_cast<long>(usage_words.size()));
    expected.push_back("DESCRIPTION");
    expected.insert(
        expected.end(),
        help_words.begin() + static_cast<long>(usage_words.size() + purpose_words.size()),
        help_words.end());
    const std::vector<std::string> body(
        page_words.begin() + 5 + static_cast<long>(name_words.size()), page_words.end() - 3);
    EXPECT_EQ(body, expected);
  }
}

// What an install puts where a user looks for it: the programs, their man
// pages, the description of the definition files and the samples.
TEST(ManPages, InstalledWithTheDocs) {
  TempDir prefix;
  const auto install = RunCommand(
      {SHAPEKIT_CMAKE, "--install", SHAPEKIT_BUILD_DIR, "--prefix", prefix.path().string()},
      prefix.path());
  ASSERT_EQ(install.status, 0) << install.output;
  std::vector<std::string> expected = {"share/doc/shapekit/definition-files.md"};
  for (const auto& name : ManPages()) {
    expected.push_back("bin/" + name);
    expected.push_back("share/man/man1/" + name + ".1");
  }
  for (const auto& sample : std::filesystem::directory_iterator(
           std::filesystem::path(SHAPEKIT_SOURCE_DIR) / "samples")) {
    expected.push_back("share/doc/shapekit/samples/" + sample.path().filename().string());
  }
  std::vector<std::string> installed;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix.path())) {
    if (entry.is_regular_file()) {
      installed.push_back(std::filesystem::relative(entry.path(), prefix.path()).generic_string());
    }
  }
  std::sort(expected.begin(), expected.end());
  std::sort(installed.begin(), installed.end());
  EXPECT_EQ(installed, expected);
}

}  // namespace
