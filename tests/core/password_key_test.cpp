#include "core/crypto.h"
#include "core/password_key.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

using namespace orv;
using namespace orv::Crypto;

namespace {

class PasswordKeyTest : public ::testing::Test {
protected:
  TEnvLookup Env() const {
    return [this](const std::string& name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end())
        return std::nullopt;
      return it->second;
    };
  }
  std::filesystem::path KeyFile(const std::string& name, const std::string& content, mode_t mode) {
    const auto file = dir / name;
    std::filesystem::create_directories(file.parent_path());
    test::WriteBytes(file, content);
    ::chmod(file.c_str(), mode);
    return file;
  }
  void TearDown() override { SetPasswordKeyText(std::nullopt); }

  test::TTempFolder dir;
  std::map<std::string, std::string> vars;
};

} // namespace

TEST_F(PasswordKeyTest, BuiltInDefaultWhenNothingIsSet) {
  EXPECT_EQ(ResolvePasswordKeyText(Env()), DefaultPasswordKeyText());
  vars["HOME"] = dir.Path().string(); // no key file there
  EXPECT_EQ(ResolvePasswordKeyText(Env()), DefaultPasswordKeyText());
}

TEST_F(PasswordKeyTest, KeyFileOrder) {
  KeyFile("home/.config/orv/password.key", "home key\n", 0600);
  vars["HOME"] = (dir / "home").string();
  EXPECT_EQ(ResolvePasswordKeyText(Env()), "home key");
  KeyFile("xdg/orv/password.key", "xdg key\r\n", 0600);
  vars["XDG_CONFIG_HOME"] = (dir / "xdg").string();
  EXPECT_EQ(ResolvePasswordKeyText(Env()), "xdg key");
  vars[kPasswordKeyFileVariable] = KeyFile("admin.key", "admin key", 0400).string();
  EXPECT_EQ(ResolvePasswordKeyText(Env()), "admin key");
}

TEST_F(PasswordKeyTest, UnsafeOrMissingKeyFileIsRefused) {
  struct TCase {
    const char* name;
    mode_t mode;
    std::string content;
    const char* message_part;
  } cases[] = {
      {"group.key", 0640, "k", "(mode 0640); set its mode to 0600"},
      {"others.key", 0604, "k", "open to group or others"},
      {"writable.key", 0620, "k", "open to group or others"},
      {"empty.key", 0600, "\n", "is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vars[kPasswordKeyFileVariable] = KeyFile(c.name, c.content, c.mode).string();
    try {
      ResolvePasswordKeyText(Env());
      ADD_FAILURE() << "accepted";
    } catch (const EPasswordKeyFile& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
  // An unsafe per-user file never falls back to the built-in key.
  vars.erase(kPasswordKeyFileVariable);
  KeyFile("xdg/orv/password.key", "k", 0644);
  vars["XDG_CONFIG_HOME"] = (dir / "xdg").string();
  EXPECT_THROW(ResolvePasswordKeyText(Env()), EPasswordKeyFile);
}

TEST_F(PasswordKeyTest, ProcessKeyDrivesThePasswordFunctions) {
  SetPasswordKeyText("site key");
  const std::string stored = EncryptPassword("pw");
  EXPECT_EQ(DecryptPassword(stored), "pw");
  EXPECT_EQ(DecryptPassword(stored, "site key"), "pw");
  EXPECT_NE(DecryptPassword(stored, DefaultPasswordKeyText()), "pw");
  SetPasswordKeyText(std::nullopt);
  // Texts without cipher text need no key at all.
  EXPECT_EQ(DecryptPassword("plain"), "plain");
  EXPECT_EQ(DecryptPassword("!"), "");
}

// Where no key file exists, the first save makes a random one where the setting names it, and
// every later save and read uses that key; a file from before still opens.
TEST_F(PasswordKeyTest, TheFirstSaveMakesAPrivateRandomKey) {
  vars["XDG_CONFIG_HOME"] = (dir / "xdg").string();
  const auto key_file = dir / "xdg" / "orv" / "password.key";
  EXPECT_EQ(ResolvePasswordKeyText(Env()), DefaultPasswordKeyText());
  EXPECT_FALSE(std::filesystem::exists(key_file));
  const std::string made = ResolveSavingPasswordKeyText(Env());
  EXPECT_NE(made, DefaultPasswordKeyText());
  EXPECT_EQ(made.size(), 64u);
  struct stat st {};
  ASSERT_EQ(::stat(key_file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(key_file.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ResolveSavingPasswordKeyText(Env()), made);
  EXPECT_EQ(ResolvePasswordKeyText(Env()), made);
  // The named file of the setting is made in its place, and two users never share a key.
  vars[kPasswordKeyFileVariable] = (dir / "admin" / "site.key").string();
  const std::string site = ResolveSavingPasswordKeyText(Env());
  EXPECT_TRUE(std::filesystem::exists(dir / "admin" / "site.key"));
  EXPECT_NE(site, made);
  EXPECT_EQ(std::filesystem::directory_iterator(dir / "admin")->path().filename(), "site.key");
}

TEST_F(PasswordKeyTest, PasswordsStayTheirOwnersAcrossKeys) {
  const std::string builtin_file = EncryptPassword("old secret", DefaultPasswordKeyText());
  SetPasswordKeyText("the user's own key");
  const std::string mine = EncryptPassword("new secret");
  // The user's key reads both: its own values and those written before it existed.
  EXPECT_EQ(DecryptPassword(mine), "new secret");
  EXPECT_EQ(DecryptPassword(builtin_file), "old secret");
  EXPECT_EQ(DecryptPassword(mine, "the user's own key"), "new secret");
  // Another user, without that key, gets nothing of it.
  SetPasswordKeyText(DefaultPasswordKeyText());
  EXPECT_THROW(DecryptPassword(mine), EPasswordKeyFile);
  EXPECT_EQ(DecryptPassword(builtin_file), "old secret");
}

// A key file that is not the one a password was saved with (another key, one cut short, random
// bytes, none at all) gives no password: the value stops the run that would send garbage to the
// server, and the message names the key file. Values saved under the built-in key, and the
// right key, still read, passwords in any script alike.
TEST_F(PasswordKeyTest, APasswordSavedUnderAnotherKeyIsRefusedNamingTheKey) {
  const std::string right = "7f3a9c0d5e1b2a4f6c8d0e1f2a3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d";
  const std::vector<std::string> passwords = {"secret",       "Tr0ub4dor&3",     "correct horse battery", "p",
                                              "Passwört-2024", "\xE5\xAF\x86\xE7\xA0\x81\x31\x32\x33",
                                              "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"};
  std::vector<std::string> wrong_keys = {right.substr(0, 20), "\x01\x02\xFF\xFE random bytes \x7F"};
  for (int i = 0; i < 300; ++i)
    wrong_keys.push_back("another key " + std::to_string(i * 7919));
  int accepted = 0;
  for (const std::string& password : passwords) {
    SCOPED_TRACE(password);
    SetPasswordKeyText(right);
    const std::string stored = EncryptPassword(password);
    const std::string old = EncryptPassword(password, DefaultPasswordKeyText());
    EXPECT_EQ(DecryptPassword(stored), password);
    EXPECT_EQ(DecryptPassword(old), password);
    for (const std::string& key : wrong_keys) {
      SetPasswordKeyText(key);
      EXPECT_EQ(DecryptPassword(old), password) << "the built-in key's values read under any key";
      try {
        const std::string got = DecryptPassword(stored);
        // A password of a character or two deciphers, under a few wrong keys in a hundred, into
        // as few characters of one script, which no test can tell from a typed one.
        accepted += password.size() > 2;
        EXPECT_NE(got, password);
      } catch (const EPasswordKeyFile& e) {
        EXPECT_NE(std::string(e.what()).find("does not decipher with the password key set for this run"),
                  std::string::npos)
            << e.what();
      }
    }
  }
  EXPECT_EQ(accepted, 0) << "of " << passwords.size() * wrong_keys.size();
  // No key file where one is looked for: the message says where, never "the built-in key".
  SetPasswordKeyText(right);
  const std::string stored = EncryptPassword("secret");
  SetPasswordKeyText(std::nullopt);
  const std::string config = (dir / "config").string();
  const char* config_was = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> config_before = config_was ? std::optional<std::string>(config_was) : std::nullopt;
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const char* named = std::getenv(kPasswordKeyFileVariable);
  const std::string was = named ? named : "";
  ::unsetenv(kPasswordKeyFileVariable);
  try {
    DecryptPassword(stored);
    ADD_FAILURE() << "a value of a key file that is gone deciphered";
  } catch (const EPasswordKeyFile& e) {
    EXPECT_NE(std::string(e.what()).find("a stored password was saved with a password key file, and there is none: "
                                         "it was looked for at \"" + config + "/orv/password.key\""),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(IsUnderBuiltInKey(stored));
  if (named)
    ::setenv(kPasswordKeyFileVariable, was.c_str(), 1);
  if (config_before)
    ::setenv("XDG_CONFIG_HOME", config_before->c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}
