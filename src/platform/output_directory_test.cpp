// Output directories: which directories of a tree are used, and pages that
// replace what was there instead of writing into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel::platform {
namespace {

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

// Only root may give files to another user, so cases that need GiveAway ask this first. On Windows
// the id is empty and the answer is false.
bool IsRoot() { return UserIdText() == "0"; }

// Hands path (a link itself, not what it names) to another user, "nobody"
// on Debian.
void GiveAway(const fs::path& path) {
  // The ids are given as numbers, so no account of that name has to exist. A failed ASSERT ends
  // only this helper, not the test that called it.
  ASSERT_EQ(std::system(("chown -h 65534:65534 '" + path.string() + "'").c_str()), 0) << path;
}

TEST(OutputDirectory, ChildrenAreMadeOpenedAndNamedBelowTheGivenPath) {
  TempDir dir;
  OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  EXPECT_EQ(root.Path(), dir.str());
  OutputDirectory child;
  // Opening alone must not create the directory, so this has to come before the first MakeChild.
  EXPECT_FALSE(root.OpenChild("HTML", child));
  ASSERT_TRUE(root.MakeChild("HTML", child));
  EXPECT_EQ(child.Path(), dir.str() + "HTML" + kPathSeparator);
  // FileSize gives -2 for a directory.
  EXPECT_EQ(FileSize(dir / "HTML"), -2);
  // Made already: as good as new.
  ASSERT_TRUE(root.MakeChild("HTML", child));
  ASSERT_TRUE(child.WriteFile("index.html", "page"));
  EXPECT_EQ(ReadFile(dir.str() + "HTML" + kPathSeparator + "index.html"), "page");

  WriteFile(dir / "plain", "x");
  // A file already has this name, so the call must fail and also close child, which still held
  // "HTML" from above. The two checks that follow rely on that.
  EXPECT_FALSE(root.MakeChild("plain", child));
  EXPECT_FALSE(child.IsOpen());
  EXPECT_FALSE(child.WriteFile("a.html", "x"));
  // A child's name is a single path component; one with a separator in it is refused.
  EXPECT_FALSE(root.MakeChild("a" + std::string(1, kPathSeparator) + "b", child));
  OutputDirectory missing;
  EXPECT_FALSE(missing.Open(dir / "missing"));
}

// A directory given UTF-8 names makes its folders and files under the
// names' text (on Windows through the wide calls), below a folder whose own
// name keeps the system's encoding; a directory without them names files by
// their bytes as the ANSI calls read them, as the described pages are named.
TEST(OutputDirectory, Utf8NamesNameFilesByTheirText) {
  TempDir dir;
  OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  // "\xE9" is "\u00E9" in the ANSI code page; the rest is UTF-8.
  OutputDirectory folder;
  ASSERT_TRUE(root.MakeChild("dossier\xE9", folder));
  folder.UseUtf8Names();
  OutputDirectory sub;
  ASSERT_TRUE(
      folder.MakeChild("Gr\xC3\xB6\xC3\x9F"
                       "e",
                       sub));
  ASSERT_TRUE(sub.WriteFile("caf\xC3\xA9.html", "page"));
  const fs::path folderPath =
      dir.path() / (kIsWindows ? fs::path(u8"dossier\u00E9") : fs::path("dossier\xE9"));
  const fs::path page = folderPath / fs::path(u8"Gr\u00F6\u00DFe") / fs::path(u8"caf\u00E9.html");
  EXPECT_TRUE(fs::is_regular_file(page));
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(sub.List("*.html", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "caf\xC3\xA9.html") << "listed by the names' text too";
  OutputDirectory again;
  ASSERT_TRUE(
      folder.OpenChild("Gr\xC3\xB6\xC3\x9F"
                       "e",
                       again));
  ASSERT_TRUE(again.WriteFile("caf\xC3\xA9.html", "new"));
  std::ifstream in(page, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  in.close();

  // A file that fails part way is removed under its text as well.
  SetWriteFailureForTesting(
      [](const std::string& path) { return path.ends_with("bad\xC3\xA9.html"); });
  EXPECT_FALSE(sub.WriteFile("bad\xC3\xA9.html", "x"));
  SetWriteFailureForTesting({});
  EXPECT_FALSE(fs::exists(page.parent_path() / fs::path(u8"bad\u00E9.html")));

  // Without UTF-8 names the bytes go to the system as they are.
  ASSERT_TRUE(root.WriteFile("caf\xC3\xA9.html", "described"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / (kIsWindows ? fs::path(u8"caf\u00C3\u00A9.html")
                                                           : fs::path("caf\xC3\xA9.html"))));
}

// An existing page is replaced, never written into: other hard links to it
// and whatever a link there names keep their bytes.
TEST(OutputDirectory, WritingReplacesTheFileThatWasThere) {
  TempDir dir;
  OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  ASSERT_TRUE(root.WriteFile("page.html", "a long first page"));
  // The second text is shorter on purpose: written over the first without emptying it, it would
  // leave "shortg first page".
  ASSERT_TRUE(root.WriteFile("page.html", "short"));
  EXPECT_EQ(ReadFile(dir / "page.html"), "short");
  fs::create_directory(dir / "directory.html");
  // Only a file or a link gives way to a new page; a directory of that name makes the write fail
  // and stays.
  EXPECT_FALSE(root.WriteFile("directory.html", "x"));
  EXPECT_TRUE(fs::is_directory(dir / "directory.html"));

  if constexpr (!kIsWindows) {
    fs::create_directory(dir / "snapshot");
    // Both names now share one file holding "short", so a write in place would show up in the
    // snapshot too.
    fs::create_hard_link(dir / "page.html", dir / "snapshot/page.html");
    WriteFile(dir / "victim", "precious");
    fs::create_symlink(dir / "victim", dir / "link.html");
    ASSERT_TRUE(root.WriteFile("page.html", "second run"));
    ASSERT_TRUE(root.WriteFile("link.html", "page"));
    EXPECT_EQ(ReadFile(dir / "page.html"), "second run");
    EXPECT_EQ(ReadFile(dir / "snapshot/page.html"), "short");
    EXPECT_EQ(ReadFile(dir / "victim"), "precious");
    // symlink_status looks at the name itself; plain status would follow a link and report a
    // regular file even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "link.html")));
  }

  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(root.List("*.html", entries));
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) {
    names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
  }
  // The listing comes in the system's order, so it is sorted before comparing.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"directory.html/", "page.html"};
  // The link's page exists only where the block above ran; its place between "directory.html/" and
  // "page.html" keeps the expected names sorted.
  if constexpr (!kIsWindows) expected.insert(expected.begin() + 1, "link.html");
  EXPECT_EQ(names, expected);
}

// The listing handed over entry by entry is the one held whole, and a
// visitor that throws leaves the directory to be listed again from its top.
TEST(OutputDirectory, ListingEntryByEntryMatchesTheWholeListing) {
  TempDir dir;
  OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  for (int i = 0; i < 300; ++i) WriteFile(dir / ("p" + std::to_string(i) + ".html"), "x");
  WriteFile(dir / "notes.txt", "x");
  fs::create_directory(dir / "Functions");
  std::vector<DirectoryEntry> whole;
  ASSERT_TRUE(root.List("*", whole));
  // 300 pages, "notes.txt" and "Functions" make 302.
  EXPECT_EQ(whole.size(), 302u + 2u);  // "." and ".." too

  struct Listed {
    std::vector<std::string> names;
    bool listed = false;
  };
  // Lists root and throws once throwAt entries were taken: with 5, the sixth call throws. After a
  // throw the names are cleared and listed stays false, so a broken listing cannot pass for a
  // whole one.
  const auto visit = [&root](std::string_view pattern, std::size_t throwAt) {
    Listed out;
    try {
      out.listed = root.List(pattern, [&out, throwAt](std::string_view name, bool isDirectory) {
        if (out.names.size() == throwAt) throw std::runtime_error("stop");
        out.names.push_back(std::string(name) + (isDirectory ? "/" : ""));
      });
    } catch (const std::runtime_error&) {
      out.names.clear();
    }
    return out;
  };
  // Both rounds break off a listing on the same handle, the first partway and the second at its
  // first entry. The full listing after them would miss entries if it went on from where they
  // stopped.
  for (const std::size_t throwAt : {std::size_t{5}, std::size_t{0}}) {
    EXPECT_TRUE(visit("*", throwAt).names.empty());
  }
  // SIZE_MAX is a count the names never reach, so the visitor does not throw.
  Listed byEntry = visit("*", SIZE_MAX);
  ASSERT_TRUE(byEntry.listed);
  std::vector<std::string> expected;
  for (const DirectoryEntry& e : whole) expected.push_back(e.name + (e.isDirectory ? "/" : ""));
  // Compared unsorted: both forms of List must give the same entries in the same order.
  EXPECT_EQ(byEntry.names, expected);
  EXPECT_EQ(visit("*.txt", SIZE_MAX).names, std::vector<std::string>{"notes.txt"});
  OutputDirectory closed;
  EXPECT_FALSE(closed.List("*", [](std::string_view, bool) {}));
}

TEST(OutputDirectory, OnlyTheRunningUsersDirectoriesAndLinksAreUsed) {
  if constexpr (kIsWindows) GTEST_SKIP() << "the Windows build checks no owners";
  struct Case {
    const char* what;
    bool needsRoot;
    std::function<void(const TempDir&)> plant;  // makes "HTML"
    bool used;
  };
  // The two helpers make the directories that links point to; each case below then plants its own
  // "HTML".
  const auto own = [](const TempDir& d) { fs::create_directory(d / "own"); };
  const auto theirs = [](const TempDir& d) {
    fs::create_directory(d / "theirs");
    GiveAway(d.path() / "theirs");
  };
  const std::vector<Case> cases = {
      {"own directory", false, [](const TempDir& d) { fs::create_directory(d / "HTML"); }, true},
      {"own link to an own directory", false,
       [&](const TempDir& d) {
         own(d);
         // This link is relative, so it is resolved from the directory that holds it; the other
         // links hold the path built from d.
         fs::create_directory_symlink("own", d.path() / "HTML");
       },
       true},
      {"dangling link", false,
       [](const TempDir& d) { fs::create_directory_symlink(d / "gone", d.path() / "HTML"); },
       false},
      {"file", false, [](const TempDir& d) { WriteFile(d / "HTML", "x"); }, false},
      {"directory of another user", true,
       [](const TempDir& d) {
         fs::create_directory(d / "HTML");
         GiveAway(d.path() / "HTML");
       },
       false},
      {"another user's link to an own directory", true,
       [&](const TempDir& d) {
         own(d);
         fs::create_directory_symlink(d / "own", d.path() / "HTML");
         // Only the link changes hands; the directory it names stays the running user's, so the
         // refusal must come from the link's owner.
         GiveAway(d.path() / "HTML");
       },
       false},
      {"own link to another user's directory", true,
       [&](const TempDir& d) {
         // The reverse of the case before: the link is the running user's and its target is not.
         theirs(d);
         fs::create_directory_symlink(d / "theirs", d.path() / "HTML");
       },
       false},
  };
  for (const Case& c : cases) {
    // Without root these cases are passed over silently, and the test still passes on the others.
    if (c.needsRoot && !IsRoot()) continue;
    SCOPED_TRACE(c.what);
    // A new directory for each case, so that no "HTML" planted earlier is in the way.
    TempDir dir;
    c.plant(dir);
    OutputDirectory root;
    ASSERT_TRUE(root.Open(dir.str()));
    OutputDirectory html;
    // MakeChild creates only what is missing, so it must refuse a planted file or dangling link
    // just as OpenChild does.
    EXPECT_EQ(root.MakeChild("HTML", html), c.used);
    EXPECT_EQ(root.OpenChild("HTML", html), c.used);
    // After a refusal html is closed, so writing and listing through it must fail as well.
    EXPECT_EQ(html.WriteFile("index.html", "x"), c.used);
    std::vector<DirectoryEntry> entries;
    EXPECT_EQ(html.List("*", entries), c.used);
  }
}

}  // namespace
}  // namespace scrivel::platform
