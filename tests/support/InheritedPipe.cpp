#include "InheritedPipe.h"
#include <fcntl.h>
#include <unistd.h>

InheritedPipe::InheritedPipe()
{
    int ends[2];
    if (pipe2 (ends, O_CLOEXEC) == 0)
    {
        readEnd = ends[0];
        writeEnd = ends[1];
    }
}

InheritedPipe::~InheritedPipe()
{
    closeWriteEnd();
    if (readEnd >= 0)
        close (readEnd);
}

void InheritedPipe::closeWriteEnd()
{
    if (writeEnd >= 0)
        close (writeEnd);
    writeEnd = -1;
}

std::string InheritedPipe::readLine()
{
    // Our copy of the write end would keep the pipe open after the program's is gone.
    closeWriteEnd();
    std::string line;
    char c = 0;
    while (readEnd >= 0 && read (readEnd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}
