// The update information of the update server and the rules that judge it: the information
// file's lines, the versions offered and installed, the download size and when a download
// counts as complete. Texts are UTF-8; positions count characters, not bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

struct TUpdateInfo {
  std::string ThisVersion;     // version text of the running program
  std::string NetVersion;      // offered version text; ThisVersion when nothing is offered
  std::string NetVersionSize;  // download size as the server writes it; "0" when nothing is offered
};

// The marker of the information block; the first line that contains it counts.
inline constexpr std::string_view kUpdateInfoMarker = "[data full]";

// The lines of the information file: each ends with a line feed, carriage returns are dropped
// wherever they stand, and text after the last line feed is no line.
std::vector<std::string> UpdateInfoLines(std::string_view text);

// Reads the information file. `info` starts as `thisVersion`, `thisVersion`, "0" and keeps
// that when the text has fewer than three lines or no marker line. With a marker line, the
// offered version is the next line from its 9th character and the size the line after from
// its 6th. False when one of those two lines does not exist.
bool ParseUpdateInfo(std::string_view text, std::string_view thisVersion, TUpdateInfo& info);

// The 1st, 3rd, 4th and 5th characters of a version text read as one decimal number ("3.010"
// gives 3010); nullopt when the text is shorter than five characters or one of the four is not
// a digit.
std::optional<int> VersionNumber(std::string_view versionText);

// What the arrival of the information file means for the Update panel.
struct UpdateInfoOutcome {
  bool usable = false;  // false: the three value labels show that nothing could be determined
  TUpdateInfo info;     // what the value labels show when usable
  bool newer = false;   // the offered version is newer than the installed one
};
UpdateInfoOutcome EvaluateUpdateInfo(std::string_view text, std::string_view thisVersion);

// The download size in kilobytes from the size text without its last three characters (the
// unit): "1536 KB" gives 1536. nullopt when that is no non-negative decimal number.
std::optional<int> DownloadSizeKilobytes(std::string_view sizeText);

// Bytes received as shown on the progress bar: whole kilobytes.
inline int64_t WholeKilobytes(int64_t bytes) {
  return bytes / 1024;
}

// A file transfer is complete only when the server announced a length and exactly that many
// bytes arrived.
inline bool DownloadComplete(std::optional<int64_t> announcedLength, int64_t received) {
  return announcedLength && *announcedLength == received;
}

// The most bytes a download offered as `kilobytes` may take: the offer rounded up to the next
// kilobyte, plus a margin for a size written a little short. A server that sends more fails.
inline constexpr int64_t kDownloadMargin = 64 * 1024;
inline int64_t DownloadBound(int kilobytes) {
  return (int64_t{kilobytes} + 1) * 1024 + kDownloadMargin;
}
// A detached signature is 64 bytes; nothing much longer is one.
inline constexpr int64_t kSignatureBound = 4096;

// The name under which the update server offers the version `netVersion`: the setup program's
// fixed name where the platform has one, else the Debian package of this build's architecture
// with the version's parts joined by dots, the build left out when it is 0 ("4.300" gives
// vaultmere_4.3.0_amd64.deb, "4.301" vaultmere_4.3.0.1_amd64.deb). nullopt for a version text
// that is not one digit, a dot and three digits, which names no package.
std::optional<std::string> UpdateFileName(std::string_view netVersion);

// A downloaded program of this many bytes or fewer is an error page, not a program.
inline constexpr int64_t kLargestRefusedDownload = 2200;
inline bool DownloadLargeEnough(int64_t size) {
  return size > kLargestRefusedDownload;
}

}  // namespace vm
