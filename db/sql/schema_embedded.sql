-- The embedded database (SQLite): the plant database's tables as the terminal uses them.
--
-- Declared types decide SQLite's affinity, so they mirror SQL Server's: quantities, minutes,
-- counts and the step order are NUMERIC (a quoted number stored into them becomes a number,
-- and Jakup_Sun < '3' compares numbers), codes, dates (yyyy-mm-dd), times and status codes are
-- TEXT (end_yn <> 3 compares texts). Text columns use TSQL_CI, registered by the T-SQL bridge:
-- letter case and trailing blanks are ignored, as in SQL Server's default collation.
-- idx is an increasing identity, except in the print work table S_DATAREPORT1, whose idx the
-- terminal writes itself.
--
-- Indexes added after plants were first set up are written CREATE INDEX IF NOT EXISTS: a plant
-- file made by an earlier version gets them when the terminal opens it. No planner statistics
-- are kept (the terminal never runs ANALYZE): with SQLite's own estimates the plans are the
-- same on a small plant and on one with years of history, and they use these indexes; on a
-- plant file with statistics the work-order overview may pick a slower plan.
--
-- Statements end with a semicolon. Comments hold no semicolon.


-- Work orders (작업지시). seq is the work-order key, prod_no the day number yyyymmdd + 3 digits.
CREATE TABLE B_JAKUPJISI_MASTER (
    idx              INTEGER PRIMARY KEY AUTOINCREMENT,
    seq              TEXT COLLATE TSQL_CI,
    prod_no          TEXT COLLATE TSQL_CI,
    sunbun           TEXT COLLATE TSQL_CI,
    process_code     TEXT COLLATE TSQL_CI,
    jisi_date        TEXT COLLATE TSQL_CI,
    jisi_time        TEXT COLLATE TSQL_CI,
    equipment_code   TEXT COLLATE TSQL_CI,
    cproduct_code    TEXT COLLATE TSQL_CI,
    product_code     TEXT COLLATE TSQL_CI,
    pumbun           TEXT COLLATE TSQL_CI,
    palette_code     TEXT COLLATE TSQL_CI,
    Plan_Qty         NUMERIC,
    order_qty        NUMERIC,
    Qty              NUMERIC,
    end_yn           TEXT COLLATE TSQL_CI,
    end_date         TEXT COLLATE TSQL_CI,
    employee_Su      NUMERIC,
    employee         TEXT COLLATE TSQL_CI,
    employee_No      TEXT COLLATE TSQL_CI,
    Bom_Code         TEXT COLLATE TSQL_CI,
    Juya_Gubun       TEXT COLLATE TSQL_CI,
    Order_No         TEXT COLLATE TSQL_CI,
    "No"             TEXT COLLATE TSQL_CI,
    Last_No          TEXT COLLATE TSQL_CI,
    last_date        TEXT COLLATE TSQL_CI,
    last_time        TEXT COLLATE TSQL_CI,
    user_id          TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_JAKUPJISI_MASTER_seq ON B_JAKUPJISI_MASTER (seq);
CREATE INDEX IX_B_JAKUPJISI_MASTER_prod_no ON B_JAKUPJISI_MASTER (prod_no);
CREATE INDEX IX_B_JAKUPJISI_MASTER_end_date ON B_JAKUPJISI_MASTER (end_date);
CREATE INDEX IX_B_JAKUPJISI_MASTER_jisi_date ON B_JAKUPJISI_MASTER (jisi_date, end_yn);
CREATE INDEX IX_B_JAKUPJISI_MASTER_equipment ON B_JAKUPJISI_MASTER (equipment_code);
-- Work orders still open: the overview and the step list ask for ISNULL(end_date,'') = '',
-- which the engine sees as coalesce(end_date,''); an index on exactly that expression
-- finds the open orders without reading the finished ones of past years.
CREATE INDEX IF NOT EXISTS IX_B_JAKUPJISI_MASTER_open ON B_JAKUPJISI_MASTER (coalesce(end_date,''));
-- Work orders by status: the process buttons of the result lists look for running orders of earlier days.
CREATE INDEX IF NOT EXISTS IX_B_JAKUPJISI_MASTER_end_yn ON B_JAKUPJISI_MASTER (end_yn);

-- Process steps of a work order. Seq is the work-order key, seq_SUB the step key, Jakup_Sun the step order.
CREATE TABLE B_JAKUPJISI_MASTER_SUB (
    idx              INTEGER PRIMARY KEY AUTOINCREMENT,
    Seq              TEXT COLLATE TSQL_CI,
    seq_SUB          TEXT COLLATE TSQL_CI,
    Jakup_Sun        NUMERIC,
    process_code     TEXT COLLATE TSQL_CI,
    equipment_code   TEXT COLLATE TSQL_CI,
    product_code     TEXT COLLATE TSQL_CI,
    jisi_date        TEXT COLLATE TSQL_CI,
    ORDER_QTY        NUMERIC,
    QTY              NUMERIC,
    Bad_Qty          NUMERIC,
    EMPLOYEE_Su      NUMERIC,
    EMPLOYEE_No      TEXT COLLATE TSQL_CI,
    Order_No         TEXT COLLATE TSQL_CI,
    "No"             TEXT COLLATE TSQL_CI,
    Wan_Yn           TEXT COLLATE TSQL_CI,
    end_yn           TEXT COLLATE TSQL_CI,
    end_date         TEXT COLLATE TSQL_CI,
    PROD_NO          TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_seq ON B_JAKUPJISI_MASTER_SUB (Seq, Jakup_Sun);
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_seq_sub ON B_JAKUPJISI_MASTER_SUB (seq_SUB);
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_prod_no ON B_JAKUPJISI_MASTER_SUB (PROD_NO);
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_end_date ON B_JAKUPJISI_MASTER_SUB (end_date);
-- The steps not finished yet, by work order and step order: the overview's first open step
-- of every order (its condition is written end_yn <> 3, and only that exact condition lets
-- the engine use this index).
CREATE INDEX IF NOT EXISTS IX_B_JAKUPJISI_MASTER_SUB_open ON B_JAKUPJISI_MASTER_SUB (Seq, Jakup_Sun) WHERE end_yn <> 3;

-- Production results (생산실적): one row per run of a step. Op_Seq_sub is the production-result key, Seq the step key, Prod_no the work-order key.
CREATE TABLE P_SANGSAN_MASTER (
    idx              INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_no          TEXT COLLATE TSQL_CI,
    Seq              TEXT COLLATE TSQL_CI,
    Op_Seq           TEXT COLLATE TSQL_CI CHECK (Op_Seq <> ''),
    Op_Seq_sub       TEXT COLLATE TSQL_CI,
    Process_Code     TEXT COLLATE TSQL_CI,
    Equipment_Code   TEXT COLLATE TSQL_CI,
    Product_Code     TEXT COLLATE TSQL_CI,
    JisiQty          NUMERIC,
    Qty              NUMERIC,
    Bad_Qty          NUMERIC,
    Sdate            TEXT COLLATE TSQL_CI,
    Stime            TEXT COLLATE TSQL_CI,
    Edate            TEXT COLLATE TSQL_CI,
    Etime            TEXT COLLATE TSQL_CI,
    "Min"            NUMERIC,
    JISI_DATE        TEXT COLLATE TSQL_CI,
    jakup_Date       TEXT COLLATE TSQL_CI,
    employee_Su      NUMERIC,
    employee_No      TEXT COLLATE TSQL_CI,
    lot_no           TEXT COLLATE TSQL_CI,
    Order_No         TEXT COLLATE TSQL_CI,
    "No"             TEXT COLLATE TSQL_CI,
    Last_date        TEXT COLLATE TSQL_CI,
    Last_time        TEXT COLLATE TSQL_CI,
    User_id          TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_P_SANGSAN_MASTER_op_seq_sub ON P_SANGSAN_MASTER (Op_Seq_sub);
CREATE INDEX IX_P_SANGSAN_MASTER_op_seq ON P_SANGSAN_MASTER (Op_Seq);
CREATE INDEX IX_P_SANGSAN_MASTER_seq ON P_SANGSAN_MASTER (Seq);
CREATE INDEX IX_P_SANGSAN_MASTER_prod_no ON P_SANGSAN_MASTER (Prod_no);
CREATE INDEX IX_P_SANGSAN_MASTER_jisi_date ON P_SANGSAN_MASTER (JISI_DATE);
CREATE INDEX IX_P_SANGSAN_MASTER_jakup_date ON P_SANGSAN_MASTER (jakup_Date);

-- Defect quantities of a production result, one row per defect code.
CREATE TABLE P_BADQTY (
    idx               INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_No           TEXT COLLATE TSQL_CI,
    Seq               TEXT COLLATE TSQL_CI,
    Op_seq            TEXT COLLATE TSQL_CI,
    Op_seq_sub        TEXT COLLATE TSQL_CI,
    ProcessBad_code   TEXT COLLATE TSQL_CI,
    Bad_Qty           NUMERIC,
    Process_Code      TEXT COLLATE TSQL_CI,
    EquipMent_Code    TEXT COLLATE TSQL_CI,
    Bigo              TEXT COLLATE TSQL_CI,
    Product_code      TEXT COLLATE TSQL_CI,
    Employee_no       TEXT COLLATE TSQL_CI,
    Last_Date         TEXT COLLATE TSQL_CI,
    Last_Time         TEXT COLLATE TSQL_CI,
    User_Id           TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_P_BADQTY_op_seq_sub_code ON P_BADQTY (Op_seq_sub, ProcessBad_code);
CREATE INDEX IX_P_BADQTY_last_date ON P_BADQTY (Last_Date);

-- Downtime of a production result, one row per downtime code.
CREATE TABLE P_BIGADONG (
    idx              INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_No          TEXT COLLATE TSQL_CI,
    Seq              TEXT COLLATE TSQL_CI,
    Op_seq           TEXT COLLATE TSQL_CI,
    Op_seq_sub       TEXT COLLATE TSQL_CI,
    bigadong_code    TEXT COLLATE TSQL_CI,
    employee_su      NUMERIC,
    "Min"            NUMERIC,
    Stime            TEXT COLLATE TSQL_CI,
    Etime            TEXT COLLATE TSQL_CI,
    EquipMent_Code   TEXT COLLATE TSQL_CI,
    Bigo             TEXT COLLATE TSQL_CI,
    Biga_date        TEXT COLLATE TSQL_CI,
    Last_Date        TEXT COLLATE TSQL_CI,
    Last_Time        TEXT COLLATE TSQL_CI,
    User_Id          TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_P_BIGADONG_op_seq_sub_code ON P_BIGADONG (Op_seq_sub, bigadong_code);
CREATE INDEX IX_P_BIGADONG_biga_date ON P_BIGADONG (Biga_date);

-- Product receipts (제품입고) of finished production results. ipgo_no is the first 11 characters of the production-result key.
CREATE TABLE P_PRODUCT_IPGO (
    idx                INTEGER PRIMARY KEY AUTOINCREMENT,
    ipgo_no            TEXT COLLATE TSQL_CI,
    ipgo_no_sub        TEXT COLLATE TSQL_CI,
    ipgo_date          TEXT COLLATE TSQL_CI,
    product_code       TEXT COLLATE TSQL_CI,
    lot_no             TEXT COLLATE TSQL_CI,
    operation_no_sub   TEXT COLLATE TSQL_CI,
    ipgo_su            NUMERIC,
    palette_su         NUMERIC,
    ipgo_price         NUMERIC,
    ipgo_price_sum     NUMERIC,
    bigo               TEXT COLLATE TSQL_CI,
    employee_no        TEXT COLLATE TSQL_CI,
    last_date          TEXT COLLATE TSQL_CI,
    last_time          TEXT COLLATE TSQL_CI,
    user_id            TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_P_PRODUCT_IPGO_ipgo_no_sub ON P_PRODUCT_IPGO (ipgo_no_sub);
CREATE INDEX IX_P_PRODUCT_IPGO_product_date ON P_PRODUCT_IPGO (product_code, ipgo_date);

-- Finished-goods stock ledger: one row per movement with the running balance JEGO_SU after it. The balance on a date is the JEGO_SU of the latest row (REG_DATE, then idx) on or before it.
CREATE TABLE P_PRODUCT_STORE (
    idx            INTEGER PRIMARY KEY AUTOINCREMENT,
    IPGO_NO        TEXT COLLATE TSQL_CI,
    IPGO_NO_SUB    TEXT COLLATE TSQL_CI,
    PRODUCT_CODE   TEXT COLLATE TSQL_CI,
    IPGO_SU        NUMERIC,
    CULGO_SU       NUMERIC,
    CULGO_TYPE     TEXT COLLATE TSQL_CI,
    JEGO_SU        NUMERIC,
    REG_DATE       TEXT COLLATE TSQL_CI,
    lot_no         TEXT COLLATE TSQL_CI,
    last_date      TEXT COLLATE TSQL_CI,
    last_time      TEXT COLLATE TSQL_CI,
    user_id        TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_P_PRODUCT_STORE_product_date ON P_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, idx);
CREATE INDEX IX_P_PRODUCT_STORE_ipgo_no_sub ON P_PRODUCT_STORE (IPGO_NO_SUB);
CREATE INDEX IX_P_PRODUCT_STORE_product_lot ON P_PRODUCT_STORE (PRODUCT_CODE, lot_no);
-- A finished good's lot up to a date, as the lot lookup groups it: with only the product and
-- the lot, the engine prefers the product's dates and reads every lot the product ever had.
CREATE INDEX IF NOT EXISTS IX_P_PRODUCT_STORE_lot_date ON P_PRODUCT_STORE (PRODUCT_CODE, lot_no, REG_DATE);

-- Lot stock ledger of materials and intermediate products: the stock of a lot on a date is its receipts minus its issues up to that date.
CREATE TABLE S_PRODUCT_STORE (
    idx            INTEGER PRIMARY KEY AUTOINCREMENT,
    product_code   TEXT COLLATE TSQL_CI,
    lot_no         TEXT COLLATE TSQL_CI,
    ipgo_su        NUMERIC,
    culgo_su       NUMERIC,
    reg_date       TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_S_PRODUCT_STORE_product_lot ON S_PRODUCT_STORE (product_code, lot_no, reg_date);

-- Lot genealogy, kept by the terminal: one row per lot of a result's material sheet, written
-- with the job end. op_seq_sub made product_code and its parts carry out_lot_no onward (the
-- lot of its move ticket); it took use_qty of component_code from lot_no. Tracing goes down
-- from a lot to what went into it by (product_code, out_lot_no) and up to where a lot went by
-- (component_code, lot_no). Written IF NOT EXISTS: a plant file made before it gets the table
-- when the terminal opens it.
CREATE TABLE IF NOT EXISTS P_LOT_GENEALOGY (
    idx              INTEGER PRIMARY KEY AUTOINCREMENT,
    op_seq_sub       TEXT COLLATE TSQL_CI,
    product_code     TEXT COLLATE TSQL_CI,
    out_lot_no       TEXT COLLATE TSQL_CI,
    process_code     TEXT COLLATE TSQL_CI,
    equipment_code   TEXT COLLATE TSQL_CI,
    component_code   TEXT COLLATE TSQL_CI,
    lot_no           TEXT COLLATE TSQL_CI,
    use_qty          NUMERIC,
    reg_date         TEXT COLLATE TSQL_CI,
    reg_time         TEXT COLLATE TSQL_CI,
    user_id          TEXT COLLATE TSQL_CI
);
CREATE INDEX IF NOT EXISTS IX_P_LOT_GENEALOGY_out ON P_LOT_GENEALOGY (product_code, out_lot_no);
CREATE INDEX IF NOT EXISTS IX_P_LOT_GENEALOGY_lot ON P_LOT_GENEALOGY (component_code, lot_no);
CREATE INDEX IF NOT EXISTS IX_P_LOT_GENEALOGY_out_lot ON P_LOT_GENEALOGY (out_lot_no);
CREATE INDEX IF NOT EXISTS IX_P_LOT_GENEALOGY_lot_no ON P_LOT_GENEALOGY (lot_no);
CREATE INDEX IF NOT EXISTS IX_P_LOT_GENEALOGY_result ON P_LOT_GENEALOGY (op_seq_sub);

-- Standard cycle time per product and process, kept by the terminal: the seconds one part
-- should take on the machine, for the performance and OEE of the machine count. A product
-- without a row shows no performance. Written IF NOT EXISTS: a plant file made before it gets
-- the table when the terminal opens it.
CREATE TABLE IF NOT EXISTS B_STD_CYCLE (
    product_code     TEXT COLLATE TSQL_CI NOT NULL,
    process_code     TEXT COLLATE TSQL_CI NOT NULL,
    cycle_sec        NUMERIC,
    last_date        TEXT COLLATE TSQL_CI,
    user_id          TEXT COLLATE TSQL_CI,
    PRIMARY KEY (product_code, process_code)
);

-- Print work table of the printed move ticket: one row holds the ticket twice (left copy, right copy with suffix 2). idx is written by the terminal, so it is a plain key, not an identity.
CREATE TABLE S_DATAREPORT1 (
    idx              INT NOT NULL PRIMARY KEY,
    Process_name     TEXT COLLATE TSQL_CI,
    Car_Name         TEXT COLLATE TSQL_CI,
    Car_Name3        TEXT COLLATE TSQL_CI,
    Qty              NUMERIC,
    Palette_ea       NUMERIC,
    Jakup_Date       TEXT COLLATE TSQL_CI,
    Product_code     TEXT COLLATE TSQL_CI,
    Pumbun           TEXT COLLATE TSQL_CI,
    Product_name     TEXT COLLATE TSQL_CI,
    Lot_no           TEXT COLLATE TSQL_CI,
    BarCode          TEXT COLLATE TSQL_CI,
    employee_name    TEXT COLLATE TSQL_CI,
    Bigo             TEXT COLLATE TSQL_CI,
    op_seq_sub       TEXT COLLATE TSQL_CI,
    Process_name2    TEXT COLLATE TSQL_CI,
    Car_Name2        TEXT COLLATE TSQL_CI,
    Qty2             NUMERIC,
    Palette_ea2      NUMERIC,
    Jakup_Date2      TEXT COLLATE TSQL_CI,
    Product_code2    TEXT COLLATE TSQL_CI,
    Pumbun2          TEXT COLLATE TSQL_CI,
    Product_name2    TEXT COLLATE TSQL_CI,
    Lot_no2          TEXT COLLATE TSQL_CI,
    BarCode2         TEXT COLLATE TSQL_CI,
    employee_name2   TEXT COLLATE TSQL_CI,
    Bigo2            TEXT COLLATE TSQL_CI,
    op_seq_sub2      TEXT COLLATE TSQL_CI
);

-- Workers.
CREATE TABLE B_EMPLOYEE (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    employee_no     TEXT COLLATE TSQL_CI,
    employee_name   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_EMPLOYEE_employee_no ON B_EMPLOYEE (employee_no);
CREATE INDEX IX_B_EMPLOYEE_employee_name ON B_EMPLOYEE (employee_name);

-- Machines. ipaddress is the IPv4 address of the terminal beside the machine.
CREATE TABLE B_EQUIPMENT (
    idx              INTEGER PRIMARY KEY AUTOINCREMENT,
    equipment_code   TEXT COLLATE TSQL_CI,
    equipment_name   TEXT COLLATE TSQL_CI,
    ipaddress        TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_EQUIPMENT_equipment_code ON B_EQUIPMENT (equipment_code);
CREATE INDEX IX_B_EQUIPMENT_ipaddress ON B_EQUIPMENT (ipaddress);

-- Products a process and a machine may produce (work-order registration).
CREATE TABLE B_EQUIPMENT_TIME (
    idx              INTEGER PRIMARY KEY AUTOINCREMENT,
    process_code     TEXT COLLATE TSQL_CI,
    equipment_code   TEXT COLLATE TSQL_CI,
    product_code     TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_EQUIPMENT_TIME_key ON B_EQUIPMENT_TIME (process_code, equipment_code, product_code);

-- Processes. The press process has the code 1000.
CREATE TABLE B_PROCESS (
    idx            INTEGER PRIMARY KEY AUTOINCREMENT,
    process_code   TEXT COLLATE TSQL_CI,
    process_name   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_PROCESS_process_code ON B_PROCESS (process_code);

-- Defect codes.
CREATE TABLE B_PROCESSBAD (
    idx               INTEGER PRIMARY KEY AUTOINCREMENT,
    processbad_code   TEXT COLLATE TSQL_CI,
    processbad_name   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_PROCESSBAD_code ON B_PROCESSBAD (processbad_code);

-- Defect codes per process.
CREATE TABLE B_PROCESSBAD1 (
    idx               INTEGER PRIMARY KEY AUTOINCREMENT,
    process_code      TEXT COLLATE TSQL_CI,
    processbad_code   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_PROCESSBAD1_key ON B_PROCESSBAD1 (process_code, processbad_code);
CREATE INDEX IX_B_PROCESSBAD1_code ON B_PROCESSBAD1 (processbad_code);

-- Downtime codes.
CREATE TABLE B_BIGADONG (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    bigadong_code   TEXT COLLATE TSQL_CI,
    bigadong_name   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_BIGADONG_code ON B_BIGADONG (bigadong_code);

-- Products: finished goods (type 완제품), intermediate products and materials. use_yn 1 means in use.
CREATE TABLE B_PRODUCT_MASTER (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    product_code        TEXT COLLATE TSQL_CI,
    pumbun              TEXT COLLATE TSQL_CI,
    culha_pumbun        TEXT COLLATE TSQL_CI,
    product_name        TEXT COLLATE TSQL_CI,
    standard            TEXT COLLATE TSQL_CI,
    unit_code           TEXT COLLATE TSQL_CI,
    "type"              TEXT COLLATE TSQL_CI,
    product_type_code   TEXT COLLATE TSQL_CI,
    car_code            TEXT COLLATE TSQL_CI,
    EONO                TEXT COLLATE TSQL_CI,
    palette_ea          NUMERIC,
    use_yn              TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_PRODUCT_MASTER_product_code ON B_PRODUCT_MASTER (product_code);

-- Product types.
CREATE TABLE B_PRODUCT_TYPE (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    product_type_code   TEXT COLLATE TSQL_CI,
    product_type_name   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_PRODUCT_TYPE_code ON B_PRODUCT_TYPE (product_type_code);

-- Vehicle models.
CREATE TABLE B_CAR (
    idx        INTEGER PRIMARY KEY AUTOINCREMENT,
    car_code   TEXT COLLATE TSQL_CI,
    car_name   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_CAR_car_code ON B_CAR (car_code);

-- Bill of materials nodes: the components of a product are the nodes whose high_bom_code is the bom_code of the product node, and usage is the quantity per unit of the parent.
CREATE TABLE B_BOM (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    bom_code        TEXT COLLATE TSQL_CI,
    high_bom_code   TEXT COLLATE TSQL_CI,
    product_code    TEXT COLLATE TSQL_CI,
    "usage"         NUMERIC
);
CREATE UNIQUE INDEX UX_B_BOM_bom_code ON B_BOM (bom_code);
CREATE INDEX IX_B_BOM_product_code ON B_BOM (product_code);
CREATE INDEX IX_B_BOM_high_bom_code ON B_BOM (high_bom_code);

-- Material receipts by lot.
CREATE TABLE M_MATERIAL_IPHA (
    idx            INTEGER PRIMARY KEY AUTOINCREMENT,
    ipha_date      TEXT COLLATE TSQL_CI,
    product_code   TEXT COLLATE TSQL_CI,
    lot_no         TEXT COLLATE TSQL_CI,
    ipha_su        NUMERIC,
    bigo           TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_M_MATERIAL_IPHA_product_lot ON M_MATERIAL_IPHA (product_code, lot_no);

-- Inspection item types.
CREATE TABLE B_TESTLIST_TYPE (
    idx                  INTEGER PRIMARY KEY AUTOINCREMENT,
    testlist_type_code   TEXT COLLATE TSQL_CI,
    testlist_type_name   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_TESTLIST_TYPE_code ON B_TESTLIST_TYPE (testlist_type_code);

-- Inspection items.
CREATE TABLE B_TESTLIST (
    idx                  INTEGER PRIMARY KEY AUTOINCREMENT,
    testlist_code        TEXT COLLATE TSQL_CI,
    testlist_name        TEXT COLLATE TSQL_CI,
    testlist_type_code   TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_B_TESTLIST_code ON B_TESTLIST (testlist_code);

-- Inspection standards of a product. reg_yn 1 means released.
CREATE TABLE Q_CHOJUNGJONGTEST_STD (
    idx                INTEGER PRIMARY KEY AUTOINCREMENT,
    process_test_num   TEXT COLLATE TSQL_CI,
    product_code       TEXT COLLATE TSQL_CI,
    reg_yn             TEXT COLLATE TSQL_CI,
    reg_date           TEXT COLLATE TSQL_CI,
    bigo               TEXT COLLATE TSQL_CI,
    last_date          TEXT COLLATE TSQL_CI,
    last_time          TEXT COLLATE TSQL_CI,
    user_id            TEXT COLLATE TSQL_CI
);
CREATE UNIQUE INDEX UX_Q_CHOJUNGJONGTEST_STD_num ON Q_CHOJUNGJONGTEST_STD (process_test_num);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_STD_product ON Q_CHOJUNGJONGTEST_STD (product_code, reg_yn);

-- Items of an inspection standard with their nominal value and limits.
CREATE TABLE Q_CHOJUNGJONGTEST_STD_SUB (
    idx                    INTEGER PRIMARY KEY AUTOINCREMENT,
    process_test_num       TEXT COLLATE TSQL_CI,
    process_test_num_sub   TEXT COLLATE TSQL_CI,
    testlist_code          TEXT COLLATE TSQL_CI,
    spec_std               TEXT COLLATE TSQL_CI,
    spec_max               TEXT COLLATE TSQL_CI,
    spec_min               TEXT COLLATE TSQL_CI,
    spec_unit              TEXT COLLATE TSQL_CI,
    process_test_gu        TEXT COLLATE TSQL_CI,
    process_siryo_su       NUMERIC,
    sortby                 NUMERIC
);
CREATE UNIQUE INDEX UX_Q_CHOJUNGJONGTEST_STD_SUB_num_sub ON Q_CHOJUNGJONGTEST_STD_SUB (process_test_num_sub);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_STD_SUB_num ON Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, sortby);

-- Initial, middle and final inspections: header. process_num is the inspection number yyyymmdd + 3 digits, process_juya 1 day shift, 0 night shift.
CREATE TABLE Q_CHOJUNGJONGTEST_RESULT (
    idx                   INTEGER PRIMARY KEY AUTOINCREMENT,
    prod_no               TEXT COLLATE TSQL_CI,
    seq                   TEXT COLLATE TSQL_CI,
    product_code          TEXT COLLATE TSQL_CI,
    process_test_num      TEXT COLLATE TSQL_CI,
    process_test_check    TEXT COLLATE TSQL_CI,
    process_test_result   TEXT COLLATE TSQL_CI,
    process_test_select   TEXT COLLATE TSQL_CI,
    process_test_su       NUMERIC,
    process_tester_id     TEXT COLLATE TSQL_CI,
    lot_no                TEXT COLLATE TSQL_CI,
    process_test_date     TEXT COLLATE TSQL_CI,
    process_pass_su       NUMERIC,
    process_bad_su        NUMERIC,
    process_num           TEXT COLLATE TSQL_CI,
    process_juya          NUMERIC,
    bigo                  TEXT COLLATE TSQL_CI,
    last_date             TEXT COLLATE TSQL_CI,
    last_time             TEXT COLLATE TSQL_CI,
    user_id               TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_key ON Q_CHOJUNGJONGTEST_RESULT (product_code, process_juya, seq);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_date ON Q_CHOJUNGJONGTEST_RESULT (process_test_date, process_num);

-- Initial, middle and final inspections: one row per inspection item with the readings.
CREATE TABLE Q_CHOJUNGJONGTEST_RESULT_SUB (
    idx                       INTEGER PRIMARY KEY AUTOINCREMENT,
    seq                       TEXT COLLATE TSQL_CI,
    process_test_num          TEXT COLLATE TSQL_CI,
    process_test_num_sub      TEXT COLLATE TSQL_CI,
    process_test_date         TEXT COLLATE TSQL_CI,
    product_code              TEXT COLLATE TSQL_CI,
    process_num               TEXT COLLATE TSQL_CI,
    x1                        TEXT COLLATE TSQL_CI,
    x2                        TEXT COLLATE TSQL_CI,
    x3                        TEXT COLLATE TSQL_CI,
    x4                        TEXT COLLATE TSQL_CI,
    x5                        TEXT COLLATE TSQL_CI,
    x6                        TEXT COLLATE TSQL_CI,
    x7                        TEXT COLLATE TSQL_CI,
    x8                        TEXT COLLATE TSQL_CI,
    x9                        TEXT COLLATE TSQL_CI,
    process_check             TEXT COLLATE TSQL_CI,
    process_test_result_sub   TEXT COLLATE TSQL_CI,
    process_juya              NUMERIC,
    contents_sub              TEXT COLLATE TSQL_CI,
    last_date                 TEXT COLLATE TSQL_CI,
    last_time                 TEXT COLLATE TSQL_CI,
    "time"                    TEXT COLLATE TSQL_CI,
    user_id                   TEXT COLLATE TSQL_CI
);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_SUB_num ON Q_CHOJUNGJONGTEST_RESULT_SUB (process_num, process_test_num_sub);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key ON Q_CHOJUNGJONGTEST_RESULT_SUB (product_code, process_juya, seq, process_test_num_sub);

-- Mold test conditions of a work-order line (op_seq_sub holds the step key) per date.
CREATE TABLE Q_MOLDTEST_RESULT (
    idx            INTEGER PRIMARY KEY AUTOINCREMENT,
    op_seq_sub     TEXT COLLATE TSQL_CI,
    product_code   TEXT COLLATE TSQL_CI,
    test_date      TEXT COLLATE TSQL_CI,
    cylinder1      NUMERIC,
    sacul1         NUMERIC,
    speed1         NUMERIC,
    mm1            NUMERIC,
    cylinder2      NUMERIC,
    sacul2         NUMERIC,
    speed2         NUMERIC,
    mm2            NUMERIC,
    cylinder3      NUMERIC,
    sacul3         NUMERIC,
    speed3         NUMERIC,
    mm3            NUMERIC,
    cylinder4      NUMERIC,
    sacul4         NUMERIC,
    speed4         NUMERIC,
    mm4            NUMERIC,
    cylinder5      NUMERIC,
    sacul5         NUMERIC,
    speed5         NUMERIC,
    mm5            NUMERIC,
    time_s_ju      NUMERIC,
    time_s_ya      NUMERIC,
    time_n_ju      NUMERIC,
    time_n_ya      NUMERIC,
    time_h_ju      NUMERIC,
    time_h_ya      NUMERIC,
    cv_ju1         NUMERIC,
    shot_ju1       NUMERIC,
    gadong_ju1     NUMERIC,
    cv_ya1         NUMERIC,
    shot_ya1       NUMERIC,
    gadong_ya1     NUMERIC,
    cv_ju2         NUMERIC,
    shot_ju2       NUMERIC,
    gadong_ju2     NUMERIC,
    cv_ya2         NUMERIC,
    shot_ya2       NUMERIC,
    gadong_ya2     NUMERIC,
    cv_ju3         NUMERIC,
    shot_ju3       NUMERIC,
    gadong_ju3     NUMERIC,
    cv_ya3         NUMERIC,
    shot_ya3       NUMERIC,
    gadong_ya3     NUMERIC
);
CREATE INDEX IX_Q_MOLDTEST_RESULT_key ON Q_MOLDTEST_RESULT (op_seq_sub, test_date);
