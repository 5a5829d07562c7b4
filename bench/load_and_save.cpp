/*
 * Loads the given file, saves it and reports the peak memory.
 */
#include "plist/document.h"
#include "subject.h"

int main(int argc, char** argv)
{
    if (argc != 2 || !plist(argv[1]).Save())
        return 1;
    report(peakBytes());
}
