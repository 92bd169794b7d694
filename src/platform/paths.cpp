#include "platform/paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

size_t lastSeparator(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (isSeparator(path[i - 1])) return i - 1;
  return std::string::npos;
}

fs::path pathOf(const std::string& utf8) { return fs::u8path(utf8); }

}  // namespace

std::string fileNamePart(const std::string& path) {
  const size_t at = lastSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string folderPart(const std::string& path) {
  const size_t at = lastSeparator(path);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string pathIn(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (isSeparator(folder.back())) return folder + name;
  return folder + "/" + name;
}

bool namesSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  const fs::path first = fs::weakly_canonical(fs::absolute(pathOf(a)), error);
  if (error) return false;
  const fs::path second = fs::weakly_canonical(fs::absolute(pathOf(b)), error);
  if (error) return false;
  if (first == second) return true;
  // Two names of one existing file (a hard link, a case-blind system).
  return fs::equivalent(first, second, error) && !error;
}

bool makeFolders(const std::string& folder, std::string& reason) {
  std::error_code error;
  const fs::path path = pathOf(folder);
  fs::create_directories(path, error);
  if (error) {
    reason = error.message();
    return false;
  }
  if (!fs::is_directory(path, error)) {
    reason = "Not a directory";
    return false;
  }
  return true;
}
