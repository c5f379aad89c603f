// The secret a TCP peer proves it holds before the hub takes anything else
// from it: a line of random hex in a file only its user can read. The hub
// writes it at start when it is missing; federates and the admin tool read
// it. QV_RTI_SECRET names the file; by default it is qvrti-secret in
// XDG_RUNTIME_DIR, else .qvrti-secret in HOME.
#pragma once

#include <string>

namespace qvrti {
namespace detail {

std::string secretPath();

// Reads the secret; false with why filled when the file is missing, not a
// regular file of this user, readable by others, or empty.
bool readSecret(const std::string& path, std::string& secret, std::string& why);

// Reads the secret, writing a new one first when the file does not exist.
bool ensureSecret(const std::string& path, std::string& secret, std::string& why);

// Compares in time that depends only on the expected secret's length.
bool sameSecret(const std::string& expected, const std::string& given);

}  // namespace detail
}  // namespace qvrti
