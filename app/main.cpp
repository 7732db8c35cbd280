/*
 * Program entry: passes the command line to furrowMain and returns its result.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) { return furrow::furrowMain(argc, argv); }
