#pragma once

#include <string>

/**
    A pipe whose write end a child program inherits by its number (as Xorg's -displayfd):
    the program writes, the starter reads. Both ends are closed on exec for every other program.
*/
class InheritedPipe
{
public:
    InheritedPipe();
    ~InheritedPipe();

    InheritedPipe (const InheritedPipe&) = delete;
    InheritedPipe& operator= (const InheritedPipe&) = delete;

    bool isOpen() const noexcept        { return readEnd >= 0; }
    int getWriteEnd() const noexcept    { return writeEnd; }

    /** Once the program has started: reads up to a newline, or to the end when the program
        closes its end or dies without writing one. */
    std::string readLine();

private:
    void closeWriteEnd();

    int readEnd = -1, writeEnd = -1;
};
