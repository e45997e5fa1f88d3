// The command of labelrun's cases on Windows, where cmd.exe runs it as a.exe: appends its
// arguments, each in brackets, then a line feed, to the file log, as the cases' shell
// script a does on POSIX.
#include <cstdio>

int main(int argc, char** argv)
{
    std::FILE* log = std::fopen("log", "ab");
    if (!log)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fprintf(log, "[%s]", argv[i]);
    std::fputc('\n', log);
    return std::fclose(log) == 0 ? 0 : 1;
}
