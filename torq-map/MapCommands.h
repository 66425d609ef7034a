// torq-map's commands for maps kept in a repository: diff, merge (git's
// merge-driver convention) and text (for git's textconv). Each takes the
// arguments after its name and returns the exit status.
#pragma once

#include <string>
#include <vector>

int Diff(const std::vector<std::string>& args);
int Merge(const std::vector<std::string>& args);
int Text(const std::vector<std::string>& args);
