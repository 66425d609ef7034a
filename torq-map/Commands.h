// torq-map's seven commands, one file each (CheckCommand.cpp and so on): each
// command's usage, whose first line is the synopsis its arguments are read by
// (Arguments.h), and its run, which takes them and returns the exit status.
// main.cpp's table names them and dispatches to them.
#pragma once

class Arguments;

extern const char CheckUsage[];
int RunCheck(const Arguments& line);
extern const char RenderUsage[];
int RunRender(const Arguments& line);
extern const char ExportUsage[];
int RunExport(const Arguments& line);
extern const char ImportUsage[];
int RunImport(const Arguments& line);
extern const char DiffUsage[];
int RunDiff(const Arguments& line);
extern const char MergeUsage[];
int RunMerge(const Arguments& line);
extern const char TextUsage[];
int RunText(const Arguments& line);
