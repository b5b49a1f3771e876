-- ROVEZ_TALO terminal: standard cycle times for the plant's SQL Server.
--
-- NOT part of the office's production schema. The terminals read this table only when it
-- exists: without it the machine count shows rate, availability and quality but no
-- performance and no OEE. Install it once, on the production database:
--
--     sqlcmd -S <server> -d MES_TALO -i std_cycle_sqlserver.sql
--
-- The script can run again: it creates only what is missing.
--
-- One row per product and process: cycle_sec is the seconds one part should take.

IF OBJECT_ID('B_STD_CYCLE') IS NULL
CREATE TABLE B_STD_CYCLE (
    product_code     varchar(30) NOT NULL,
    process_code     varchar(20) NOT NULL,
    cycle_sec        numeric(18,3),
    last_date        varchar(10),
    user_id          varchar(20),
    CONSTRAINT PK_B_STD_CYCLE PRIMARY KEY (product_code, process_code)
)
GO
