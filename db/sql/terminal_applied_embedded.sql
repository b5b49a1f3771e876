-- The table of kept entries the server has (see terminal_applied_sqlserver.sql), for the
-- embedded engine the test server and the demo run on. Rerunnable.
CREATE TABLE IF NOT EXISTS P_TERMINAL_APPLIED (
    terminal_id   TEXT COLLATE TSQL_CI NOT NULL,
    sequence_no   INTEGER NOT NULL,
    applied_at    TEXT NOT NULL,
    PRIMARY KEY (terminal_id, sequence_no)
) WITHOUT ROWID;
