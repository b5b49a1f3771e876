#pragma once

#include "core/Config.h"

#include <curl/curl.h>

// The time limits of one HTTP transfer: reaching the server, the whole transfer, and the
// slowest rate kept up for a while. A server that accepts and then says nothing, stops after
// the headers or sends a byte a second ends the transfer with a time-out instead of holding
// the terminal or the updater. The defaults are conf.ini's.
struct TransferLimits {
    int connectSeconds = TerminalConfig{}.ConnectTimeout;
    int transferSeconds = TerminalConfig{}.TransferTimeout;  // one whole file, a package included
    int lowSpeedBytes = TerminalConfig{}.LowSpeedLimit;      // slower than this many bytes a second ...
    int lowSpeedSeconds = TerminalConfig{}.LowSpeedTime;     // ... for this long ends the transfer

    // [NET_SETTING] as last read from conf.ini.
    static TransferLimits configured();
};

// Puts the limits on a libcurl transfer (without signals, so a time-out never interrupts
// another thread).
void applyTransferLimits(CURL* easy, const TransferLimits& limits);
