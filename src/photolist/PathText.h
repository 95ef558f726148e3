#pragma once

#include <string>
#include <string_view>

namespace kadrum {

// The path of an entry inside a directory; a directory that already ends in "/" (the root, for
// one) gets no second one.
std::string JoinPath(std::string_view directory, std::string_view name);

// The directory that holds the path's last name, as text: everything before the last "/"
// ("/photos/a.jpg" gives "/photos", "/a.jpg" gives ""); empty when the path has none.
std::string DirectoryPart(std::string_view path);

// The same with the last "/" kept ("/photos/", "/"), so that appending a name gives a path.
std::string DirectoryPrefix(std::string_view path);

// The extension of the path's last name: from its last dot, the dot included, letter case kept;
// empty when that name has no dot.
std::string_view ExtensionOf(std::string_view path);

}  // namespace kadrum
