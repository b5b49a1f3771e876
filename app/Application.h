#pragma once

// Starts the terminal: reads the command line, prepares the data folder and the database
// choice, and runs the screens until the worker quits.
int runTerminal(int argc, char* argv[]);
