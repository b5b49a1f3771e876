#pragma once

// The terminal's outbox on the SQL Server path: made after the start-up has connected, before
// the first working screen, and stopped before the program ends. A file that cannot be opened
// is written to the monthly error log and the terminal runs without it (a lost link then
// brings the reconnect prompt, as without an outbox). Never on the embedded database.
void startOutbox();
// Stops the sender (the entry under way is finished) and forgets the outbox.
void stopOutbox();
