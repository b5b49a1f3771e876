-- ROVEZ_TALO terminal: lot genealogy table for the plant's SQL Server.
--
-- NOT part of the office's production schema. The terminals write this table only when it
-- exists: without it they work exactly as before and record no genealogy. Install it once,
-- on the production database, when the plant wants to trace material lots:
--
--     sqlcmd -S <server> -d MES_TALO -i genealogy_sqlserver.sql
--
-- The script can run again: it creates only what is missing. Nothing else is changed; stock
-- (S_PRODUCT_STORE issues) stays the office's job.
--
-- One row per lot of a production result's material sheet, written in the job end's
-- transaction: result op_seq_sub made product_code, whose parts carry out_lot_no (the lot of
-- its move ticket, yyyymmdd/process); it took use_qty of component_code from lot_no.


IF OBJECT_ID('P_LOT_GENEALOGY') IS NULL
CREATE TABLE P_LOT_GENEALOGY (
    idx              int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    op_seq_sub       varchar(20),
    product_code     varchar(30),
    out_lot_no       varchar(30),
    process_code     varchar(20),
    equipment_code   varchar(20),
    component_code   varchar(30),
    lot_no           varchar(30),
    use_qty          numeric(18,4),
    reg_date         varchar(10),
    reg_time         varchar(6),
    user_id          varchar(20)
)
GO
-- Down: what went into a lot of a product.
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_P_LOT_GENEALOGY_out' AND object_id = OBJECT_ID('P_LOT_GENEALOGY'))
CREATE INDEX IX_P_LOT_GENEALOGY_out ON P_LOT_GENEALOGY (product_code, out_lot_no)
GO
-- Up: where a lot of a component went.
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_P_LOT_GENEALOGY_lot' AND object_id = OBJECT_ID('P_LOT_GENEALOGY'))
CREATE INDEX IX_P_LOT_GENEALOGY_lot ON P_LOT_GENEALOGY (component_code, lot_no)
GO
-- A lot number scanned without its product.
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_P_LOT_GENEALOGY_out_lot' AND object_id = OBJECT_ID('P_LOT_GENEALOGY'))
CREATE INDEX IX_P_LOT_GENEALOGY_out_lot ON P_LOT_GENEALOGY (out_lot_no)
GO
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_P_LOT_GENEALOGY_lot_no' AND object_id = OBJECT_ID('P_LOT_GENEALOGY'))
CREATE INDEX IX_P_LOT_GENEALOGY_lot_no ON P_LOT_GENEALOGY (lot_no)
GO
-- A production result's own lots.
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_P_LOT_GENEALOGY_result' AND object_id = OBJECT_ID('P_LOT_GENEALOGY'))
CREATE INDEX IX_P_LOT_GENEALOGY_result ON P_LOT_GENEALOGY (op_seq_sub)
GO
