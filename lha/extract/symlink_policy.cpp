/*
 * Judges a link's target as text: the link's folder and the target are split on '/', and a stack
 * of components gets a push for each name and a pop for each '..', so a '..' met with an empty
 * stack climbs out. Before each pop, every prefix of the stack not yet checked goes to the
 * caller's isLink. LinkRefusalReason turns a verdict into a phrase for the refusal message.
 */
#include "lha/extract/symlink_policy.h"

#include <vector>

namespace lha {
namespace {

// Joins the first `count` components with '/': ["a", "x", "y"] with a count of 2 gives "a/x".
std::string JoinFirst(const std::vector<std::string_view>& components, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) path += '/';
    path += components[i];
  }
  return path;
}

}  // namespace

LinkVerdict JudgeSymlink(std::string_view linkPath, std::string_view target,
                         const IsLinkAt& isLink) {
  if (target.empty()) return LinkVerdict::kEmpty;
  if (target.find('\0') != std::string_view::npos) return LinkVerdict::kNul;
  if (target.front() == '/') return LinkVerdict::kAbsolute;

  // Where the text stands: the link's folder first, then each component of
  // the target. `checked` folders from the top are known to be no link,
  // so each component is looked up at most once however often '..' comes.
  std::vector<std::string_view> where;
  const std::size_t lastSlash = linkPath.rfind('/');
  const std::string_view folder =
      lastSlash == std::string_view::npos ? std::string_view() : linkPath.substr(0, lastSlash);
  std::vector<std::string_view> parts;
  // Keeps empty pieces: "a/" gives "a" and "", and an empty text gives one empty piece. The loop
  // below skips empty pieces of the target, and an empty folder is never split.
  auto split = [](std::string_view text, std::vector<std::string_view>& out) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t slash = text.find('/', start);
      if (slash == std::string_view::npos) slash = text.size();
      out.push_back(text.substr(start, slash - start));
      start = slash + 1;
    }
  };
  if (!folder.empty()) split(folder, where);
  split(target, parts);

  std::size_t checked = 0;
  for (std::string_view part : parts) {
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      where.push_back(part);
      continue;
    }
    // Trace for link "a/l" to "x/../../y": `where` starts as ["a"] and "x" pushes. The first '..'
    // checks "a" and "a/x", then pops to ["a"]. The second pops to [] with nothing new to check,
    // and "y" ends inside. A link "l" to ".." returns here at once.
    if (where.empty()) return LinkVerdict::kClimbsOut;
    for (; checked < where.size(); ++checked) {
      if (isLink(JoinFirst(where, checked + 1))) return LinkVerdict::kThroughLink;
    }
    where.pop_back();
    checked = where.size();
  }
  return LinkVerdict::kInside;
}

const char* LinkRefusalReason(LinkVerdict verdict) {
  switch (verdict) {
    case LinkVerdict::kInside:
      return "stays inside";
    case LinkVerdict::kEmpty:
      return "is empty";
    case LinkVerdict::kAbsolute:
      return "is absolute";
    case LinkVerdict::kNul:
      return "holds a NUL byte";
    case LinkVerdict::kClimbsOut:
      return "leads outside the folder";
    case LinkVerdict::kThroughLink:
      return "climbs with '..' out of another link, which could lead anywhere";
  }
  return "";
}

}  // namespace lha
