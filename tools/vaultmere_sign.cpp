// vaultmere-sign: makes the publisher's key pair and signs release files for the update check.
//   vaultmere-sign keygen SECRET-KEY-FILE     new key pair; prints the public key
//   vaultmere-sign public-key SECRET-KEY-FILE prints the public key of a secret key
//   vaultmere-sign sign SECRET-KEY-FILE FILE  writes FILE.sig
//   vaultmere-sign verify PUBLIC-KEY FILE     checks FILE.sig (exit 0 when valid)
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/code_signature/code_signature.h"
#include "platform/code_signature/release_signing.h"

namespace {

namespace fs = std::filesystem;
using namespace vm::platform;
using vm::SecretBytes;
using vm::SecureWipe;

int Usage() {
  std::cerr << "usage: vaultmere-sign keygen SECRET-KEY-FILE\n"
               "       vaultmere-sign public-key SECRET-KEY-FILE\n"
               "       vaultmere-sign sign SECRET-KEY-FILE FILE\n"
               "       vaultmere-sign verify PUBLIC-KEY FILE\n";
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "vaultmere-sign: " << message << "\n";
  return 1;
}

std::string PublicHex(const PublicKey& key) {
  return ToHex(key.data(), key.size());
}

// The secret key file holds the key as hex digits on one line, readable by its owner only.
int KeyGen(const std::string& path) {
  std::optional<KeyPair> pair = MakeKeyPair();
  if (!pair) return Fail("the cryptographic library cannot start");
  // "x": never replace a key that exists; the file is closed to others before the key goes in.
  std::FILE* file = std::fopen(path.c_str(), "wx");
  if (!file) return Fail("cannot create " + path + " (it must not exist yet)");
  std::error_code error;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, error);
  std::string hex = ToHex(reinterpret_cast<const unsigned char*>(pair->secretKey.data()),
                          pair->secretKey.size()) +
                    "\n";
  const bool written = !error && std::fwrite(hex.data(), 1, hex.size(), file) == hex.size();
  SecureWipe(hex);
  if (std::fclose(file) != 0 || !written) {
    fs::remove(path, error);
    return Fail("cannot write " + path);
  }
  std::cout << PublicHex(pair->publicKey) << "\n";
  return 0;
}

std::optional<SecretBytes> ReadSecretKey(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  std::optional<SecretBytes> key = SecretKeyFromHex(line);
  SecureWipe(line);
  return key;
}

int Sign(const std::string& keyPath, const std::string& path) {
  const std::optional<SecretBytes> key = ReadSecretKey(keyPath);
  if (!key) return Fail(keyPath + " holds no secret key");
  std::string error;
  const std::optional<Signature> signature = SignFile(path, *key, &error);
  if (!signature) return Fail(error);
  const std::string target = path + ".sig";
  const std::string temp = target + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(signature->data()),
              static_cast<std::streamsize>(signature->size()));
    if (!out.flush()) return Fail("cannot write " + temp);
  }
  std::error_code renameError;
  fs::rename(temp, target, renameError);
  if (renameError) return Fail("cannot write " + target + ": " + renameError.message());
  std::cout << target << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "keygen" && argc == 3) return KeyGen(argv[2]);
  if (command == "public-key" && argc == 3) {
    const std::optional<SecretBytes> key = ReadSecretKey(argv[2]);
    const std::optional<PublicKey> publicKey = key ? PublicKeyOf(*key) : std::nullopt;
    if (!publicKey) return Fail(std::string(argv[2]) + " holds no secret key");
    std::cout << PublicHex(*publicKey) << "\n";
    return 0;
  }
  if (command == "sign" && argc == 4) return Sign(argv[2], argv[3]);
  if (command == "verify" && argc == 4) {
    const std::string file = argv[3];
    std::string error;
    if (!VerifyProgramSignature(file, file + ".sig", argv[2], &error)) return Fail(error);
    std::cout << file << ": valid\n";
    return 0;
  }
  return Usage();
}
