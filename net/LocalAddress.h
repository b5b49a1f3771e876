#pragma once

#include <QString>

// The terminal's IPv4 address as dotted text: the host name resolved by the system
// resolver, the last address of its list. Empty (after a message) when it cannot be found.
// The equipment master ties a machine to the terminal through this address.
QString GetLocalIPAddress();

// Dotted decimal form of an address given as its bytes in network order.
QString DottedAddress(const unsigned char* bytes, int length);

// The message shown when the host name cannot be read, for the socket error number `code`.
QString SocketErrorText(int code);

// The terminal's address as the screens use it: looked up on first use and kept once found
// (a failed look-up is reported and tried again at the next use). SetTerminalAddress puts
// another address in its place (tests; empty goes back to the look-up).
QString TerminalAddress();
void SetTerminalAddress(const QString& address);
