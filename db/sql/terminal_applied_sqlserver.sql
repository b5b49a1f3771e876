-- ROVEZ_TALO terminal: the table of kept entries the server has, for the plant's SQL Server.
--
-- NOT part of the office's production schema. With it the terminals keep the entries of a
-- running job (good quantity, defects, downtime, lots, job end, inspections, mold
-- conditions) on the panel while the network is down and send them, in order and exactly
-- once, when the server answers again. Without it the terminals work exactly as before: a
-- lost link ends in the reconnect prompt. Install it once, on the production database:
--
--     sqlcmd -S <server> -d MES_TALO -i terminal_applied_sqlserver.sql
--
-- The script can run again: it creates only what is missing. The terminal's login needs
-- SELECT and INSERT on the table.
--
-- One row per kept entry written: terminal_id is the terminal's address (the one the
-- equipment master names), sequence_no the entry's number on that terminal (never used
-- twice), applied_at the server's time of the write. The row is inserted in the entry's own
-- transaction, so after a link lost during the commit the row tells whether it was written.
-- Rows may be removed after a year; never remove a terminal's highest row.

IF OBJECT_ID('P_TERMINAL_APPLIED') IS NULL
CREATE TABLE P_TERMINAL_APPLIED (
    terminal_id   varchar(40) NOT NULL,
    sequence_no   bigint      NOT NULL,
    applied_at    datetime    NOT NULL,
    CONSTRAINT PK_P_TERMINAL_APPLIED PRIMARY KEY (terminal_id, sequence_no)
)
GO
