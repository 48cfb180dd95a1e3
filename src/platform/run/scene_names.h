#pragma once
// Help for a scene name that is not there: the names nearest to it, and the line that says so.

#include <string>
#include <string_view>
#include <vector>

namespace fs {

/// The names of `known` that a slip of the keys could have turned into `name` (letters' case
/// aside: a letter missing, one too many, one changed or two swapped, up to a third of the
/// name's letters), nearest first, at most three.
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& known);

/// "there is no scene 'NAME'; did you mean A or B? The scenes are: …" (the question only when
/// a name is near).
std::string NoSuchSceneLine(std::string_view name, const std::vector<std::string>& known);

}  // namespace fs
