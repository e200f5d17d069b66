// "favorite_servers.lst": read pair by pair with a warning for each damaged one, written
// back only when the list changed, removed when it is emptied, and a failed save said.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/menu/server_start.h"
#include "menu/servers/saved_servers.h"
#include "tests/menu-screens/browser_fixture.h"

namespace menu_test {
namespace {

using menu::Protocol;
using menu::SavedServers;

// Every expected console line below names this file.
constexpr const char *kFile = "favorite_servers.lst";
// The prefix the logger puts before this module's warnings; each expected console line is built
// from it.
constexpr const char *kWarning = "[^3WARNING ^7menu::saved_servers] ";

class SavedServersTest : public BrowserFixture {
 protected:
  // The file with that text, read; the console holds only what reading it said.
  SavedServers load(const std::string &text) {
    // The console is cleared after writing, so it holds only what loading says.
    write(kFile, text);
    host::Engine().console.Clear();
    std::optional<std::string> error;
    SavedServers list = SavedServers::load_from_file(kFile, error);
    // gtest streams the message only when the expectation fails, so *error is read only when error
    // has a value.
    EXPECT_FALSE(error.has_value()) << *error;
    return list;
  }
  // Each entry as the file would write it.
  static std::vector<std::string> entries(const SavedServers &list) {
    std::vector<std::string> out;
    for (const menu::SavedServer &saved : list.servers) {
      // The address as the engine prints it, then the protocol's short text, so "tandrel" read
      // from a file comes back as "td".
      out.push_back(host::AddressText(saved.address) + " " + menu::protocol_text(saved.protocol));
    }
    return out;
  }
};

TEST_F(SavedServersTest, PairsAreReadAndDamagedOnesSkippedWithAWarning) {
  struct Case {
    const char *text;
    std::vector<std::string> entries;
    std::vector<std::string> console;
  };
  // A pair is an address then a protocol, and pairs may share a line. A repeated address keeps its
  // first pair. A trailing address without a protocol is dropped without a word. '#' and '//'
  // start a comment to the end of the line. Quotes are allowed. The protocol is case sensitive, so
  // LEGACY is refused while legacy is read.
  const Case cases[] = {
      {"10.0.0.1:27015 49\n10.0.0.2:27016 td\n", {"10.0.0.1:27015 49", "10.0.0.2:27016 td"}, {}},
      {"10.0.0.1:27015 tandrel", {"10.0.0.1:27015 td"}, {}},
      {"10.0.0.1:27015 49 10.0.0.1:27015 current", {"10.0.0.1:27015 49"}, {}},
      {"10.0.0.1:27015 49 10.0.0.2:27015", {"10.0.0.1:27015 49"}, {}},
      {"bogus 49\n10.0.0.2:27015 48\n",
       {"10.0.0.2:27015 48"},
       {std::string(kWarning) + "invalid address \"bogus\" in file \"favorite_servers.lst\""}},
      {"10.0.0.1:27015 LEGACY\n10.0.0.2:27015 legacy\n",
       {"10.0.0.2:27015 legacy"},
       {std::string(kWarning) + "invalid protocol LEGACY for \"10.0.0.1:27015\" in file \"favorite_servers.lst\""}},
      {"# a comment 1.1.1.1:1 49\n// another 2.2.2.2:2 49\n10.0.0.1:27015 current # after\n",
       {"10.0.0.1:27015 current"},
       {}},
      {"\"10.0.0.1:27015\" \"49\"", {"10.0.0.1:27015 49"}, {}},
      // The engine adds no port when reading; the address keeps none.
      {"10.0.0.1 49", {"10.0.0.1:0 49"}, {}},
      // A quote left open ends the reading; what came before it stays, and it is said.
      {"10.0.0.1:27015 49\n10.0.0.2:27015 \"49\n10.0.0.3:27015 49\n",
       {"10.0.0.1:27015 49"},
       {std::string(kWarning) +
        "failed to parse file \"favorite_servers.lst\", InvalidData; the servers before it are kept"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const SavedServers list = load(c.text);
    EXPECT_EQ(entries(list), c.entries);
    // Reading never marks the list dirty, even when it skipped pairs.
    EXPECT_FALSE(list.dirty);
    EXPECT_EQ(host::Engine().console.Lines(), c.console);
  }
}

TEST_F(SavedServersTest, QuotedAddressWithANulByteIsAnInvalidAddressAndReadingGoesOn) {
  static const char kText[] = "\"10.0.0.1\0:27015\" 49\n10.0.0.2:27015 49\n";
  // The length is given, so the NUL stays inside the quoted address; sizeof - 1 drops only the
  // string's own terminator.
  const SavedServers list = load(std::string(kText, sizeof kText - 1));
  EXPECT_EQ(entries(list), std::vector<std::string>{"10.0.0.2:27015 49"});
  EXPECT_EQ(host::Engine().console.Lines(),
            std::vector<std::string>{std::string(kWarning) +
                                     "invalid address \"10.0.0.1\\u{0}:27015\" in file \"favorite_servers.lst\""});
}

// The missing file and the invalid byte each give an empty list and a different error text.
TEST_F(SavedServersTest, MissingFileAndInvalidUtf8AreErrors) {
  std::optional<std::string> error;
  EXPECT_TRUE(SavedServers::load_from_file(kFile, error).servers.empty());
  EXPECT_EQ(error, std::optional<std::string>("failed to load"));
  write(kFile, "10.0.0.1:27015 49 \xff\n");
  EXPECT_TRUE(SavedServers::load_from_file(kFile, error).servers.empty());
  EXPECT_EQ(error, std::optional<std::string>("invalid utf8"));
  EXPECT_TRUE(host::Engine().calls.TakeFaults().empty());  // the buffer went back to the engine
}

TEST_F(SavedServersTest, AListThatChangedAndChangedBackIsWrittenByteForByte) {
  const std::string text = "10.0.0.1:27015 49\n10.0.0.2:27016 tandrel\n";
  SavedServers list = load(text);
  // insert returns null for an address already present, even with another protocol.
  ASSERT_NE(list.insert(address("10.0.0.3:27015"), Protocol::Current), nullptr);
  EXPECT_EQ(list.insert(address("10.0.0.3:27015"), Protocol::P49), nullptr);
  ASSERT_TRUE(list.remove(address("10.0.0.3:27015")).has_value());
  // A second removal of the same address finds nothing.
  EXPECT_FALSE(list.remove(address("10.0.0.3:27015")).has_value());
  // The list is dirty after the insert and removal, even though its pairs equal the file's again,
  // so saving writes it; "tandrel" becomes "td" in the text.
  EXPECT_TRUE(list.dirty);
  list.save_to_file(kFile);
  EXPECT_EQ(read(kFile), "10.0.0.1:27015 49\n10.0.0.2:27016 td\n");
}

TEST_F(SavedServersTest, AnUnchangedListIsNotWrittenEvenWithSkippedLines) {
  const std::string text = "bogus 49\n10.0.0.1:27015 49\n";
  // Not dirty, so nothing is written, and the skipped "bogus" line stays in the file.
  load(text).save_to_file(kFile);
  EXPECT_EQ(read(kFile), text);
}

TEST_F(SavedServersTest, RemovingTheLastFavouriteRemovesTheFile) {
  SavedServers list = load("10.0.0.1:27015 49\n");
  // Removing the last entry empties the list, and saving then deletes the file instead of writing
  // an empty one.
  ASSERT_TRUE(list.remove(address("10.0.0.1:27015")).has_value());
  list.save_to_file(kFile);
  EXPECT_FALSE(exists(kFile));
}

// A save the engine refuses is said, naming the file, and the old file stays whole.
TEST_F(SavedServersTest, FailedSaveLogsAnErrorAndKeepsTheOldFile) {
  const std::string text = "10.0.0.1:27015 49\n";
  SavedServers list = load(text);
  list.insert(address("10.0.0.2:27015"), Protocol::Td);
  // Makes the engine's save call fail; the error counts the two servers it tried to save.
  host::SetMenuSlotFails("COM_SaveFile", true);
  list.save_to_file(kFile);
  EXPECT_TRUE(console_has("[^1ERROR ^7menu::saved_servers] failed to save 2 servers to file \"favorite_servers.lst\""));
  EXPECT_EQ(read(kFile), text);
  // The list is still dirty after the failed save, so the next save writes both pairs.
  host::SetMenuSlotFails("COM_SaveFile", false);
  list.save_to_file(kFile);
  EXPECT_EQ(read(kFile), "10.0.0.1:27015 49\n10.0.0.2:27015 td\n");
}

}  // namespace
}  // namespace menu_test
