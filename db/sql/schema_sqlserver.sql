-- The production schema for a SQL Server test database.
--
-- The office side of the plant owns the production schema: the terminal never creates or
-- alters a table on the plant's server. This script builds the same tables and indexes as the
-- embedded database, for setting up a test server. The database's collation should be a
-- case-insensitive Korean one (Korean_Wansung_CI_AS): the terminal writes Korean literals
-- without the N prefix, and compares codes and status texts case-insensitively.
--
-- Run with sqlcmd -i, batches are separated by GO lines.


-- Work orders (작업지시). seq is the work-order key, prod_no the day number yyyymmdd + 3 digits.
CREATE TABLE B_JAKUPJISI_MASTER (
    idx              int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    seq              varchar(20),
    prod_no          varchar(20),
    sunbun           varchar(10),
    process_code     varchar(20),
    jisi_date        varchar(10),
    jisi_time        varchar(6),
    equipment_code   varchar(20),
    cproduct_code    varchar(30),
    product_code     varchar(30),
    pumbun           nvarchar(50),
    palette_code     varchar(20),
    Plan_Qty         numeric(18,2),
    order_qty        numeric(18,2),
    Qty              numeric(18,2),
    end_yn           varchar(1),
    end_date         varchar(10),
    employee_Su      int,
    employee         nvarchar(50),
    employee_No      varchar(20),
    Bom_Code         varchar(20),
    Juya_Gubun       varchar(1),
    Order_No         varchar(30),
    [No]             varchar(10),
    Last_No          varchar(20),
    last_date        varchar(10),
    last_time        varchar(6),
    user_id          varchar(20)
)
GO
CREATE UNIQUE INDEX UX_B_JAKUPJISI_MASTER_seq ON B_JAKUPJISI_MASTER (seq)
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_prod_no ON B_JAKUPJISI_MASTER (prod_no)
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_end_date ON B_JAKUPJISI_MASTER (end_date)
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_jisi_date ON B_JAKUPJISI_MASTER (jisi_date, end_yn)
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_equipment ON B_JAKUPJISI_MASTER (equipment_code)
GO
-- Recommended for the office side, as the embedded database has them (the statements are the
-- same there). Open work orders: the overview and the step list ask for
-- ISNULL(end_date,'') = '', which SQL Server can seek only through an indexed computed column
-- of exactly that expression.
ALTER TABLE B_JAKUPJISI_MASTER ADD end_date_open AS ISNULL(end_date, '')
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_open ON B_JAKUPJISI_MASTER (end_date_open)
GO
-- Work orders by status: the process buttons of the result lists look for running orders of earlier days.
CREATE INDEX IX_B_JAKUPJISI_MASTER_end_yn ON B_JAKUPJISI_MASTER (end_yn)
GO

-- Process steps of a work order. Seq is the work-order key, seq_SUB the step key, Jakup_Sun the step order.
CREATE TABLE B_JAKUPJISI_MASTER_SUB (
    idx              int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Seq              varchar(20),
    seq_SUB          varchar(30),
    Jakup_Sun        int,
    process_code     varchar(20),
    equipment_code   varchar(20),
    product_code     varchar(30),
    jisi_date        varchar(10),
    ORDER_QTY        numeric(18,2),
    QTY              numeric(18,2),
    Bad_Qty          numeric(18,2),
    EMPLOYEE_Su      int,
    EMPLOYEE_No      varchar(20),
    Order_No         varchar(30),
    [No]             varchar(10),
    Wan_Yn           nvarchar(2),
    end_yn           varchar(1),
    end_date         varchar(10),
    PROD_NO          varchar(30)
)
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_seq ON B_JAKUPJISI_MASTER_SUB (Seq, Jakup_Sun)
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_seq_sub ON B_JAKUPJISI_MASTER_SUB (seq_SUB)
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_prod_no ON B_JAKUPJISI_MASTER_SUB (PROD_NO)
GO
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_end_date ON B_JAKUPJISI_MASTER_SUB (end_date)
GO
-- Recommended for the office side: the steps not finished yet, by work order and step order,
-- for the overview's first open step of every order. The statement compares end_yn with the
-- number 3, which SQL Server cannot seek on; the index carries end_yn and process_code, so the
-- subquery reads it instead of the table.
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_open ON B_JAKUPJISI_MASTER_SUB (Seq, Jakup_Sun) INCLUDE (end_yn, process_code)
GO

-- Production results (생산실적): one row per run of a step. Op_Seq_sub is the production-result key, Seq the step key, Prod_no the work-order key.
CREATE TABLE P_SANGSAN_MASTER (
    idx              int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Prod_no          varchar(20),
    Seq              varchar(30),
    Op_Seq           varchar(20) CHECK (Op_Seq <> ''),
    Op_Seq_sub       varchar(20),
    Process_Code     varchar(20),
    Equipment_Code   varchar(20),
    Product_Code     varchar(30),
    JisiQty          numeric(18,2),
    Qty              numeric(18,2),
    Bad_Qty          numeric(18,2),
    Sdate            varchar(10),
    Stime            varchar(5),
    Edate            varchar(10),
    Etime            varchar(5),
    [Min]            int,
    JISI_DATE        varchar(10),
    jakup_Date       varchar(10),
    employee_Su      int,
    employee_No      varchar(20),
    lot_no           varchar(30),
    Order_No         varchar(30),
    [No]             varchar(10),
    Last_date        varchar(10),
    Last_time        varchar(6),
    User_id          varchar(20)
)
GO
CREATE UNIQUE INDEX UX_P_SANGSAN_MASTER_op_seq_sub ON P_SANGSAN_MASTER (Op_Seq_sub)
GO
CREATE INDEX IX_P_SANGSAN_MASTER_op_seq ON P_SANGSAN_MASTER (Op_Seq)
GO
CREATE INDEX IX_P_SANGSAN_MASTER_seq ON P_SANGSAN_MASTER (Seq)
GO
CREATE INDEX IX_P_SANGSAN_MASTER_prod_no ON P_SANGSAN_MASTER (Prod_no)
GO
CREATE INDEX IX_P_SANGSAN_MASTER_jisi_date ON P_SANGSAN_MASTER (JISI_DATE)
GO
CREATE INDEX IX_P_SANGSAN_MASTER_jakup_date ON P_SANGSAN_MASTER (jakup_Date)
GO

-- Defect quantities of a production result, one row per defect code.
CREATE TABLE P_BADQTY (
    idx               int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Prod_No           varchar(20),
    Seq               varchar(30),
    Op_seq            varchar(20),
    Op_seq_sub        varchar(20),
    ProcessBad_code   varchar(20),
    Bad_Qty           numeric(18,2),
    Process_Code      varchar(20),
    EquipMent_Code    varchar(20),
    Bigo              nvarchar(200),
    Product_code      varchar(30),
    Employee_no       varchar(20),
    Last_Date         varchar(10),
    Last_Time         varchar(6),
    User_Id           varchar(20)
)
GO
CREATE UNIQUE INDEX UX_P_BADQTY_op_seq_sub_code ON P_BADQTY (Op_seq_sub, ProcessBad_code)
GO
CREATE INDEX IX_P_BADQTY_last_date ON P_BADQTY (Last_Date)
GO

-- Downtime of a production result, one row per downtime code.
CREATE TABLE P_BIGADONG (
    idx              int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Prod_No          varchar(20),
    Seq              varchar(30),
    Op_seq           varchar(20),
    Op_seq_sub       varchar(20),
    bigadong_code    varchar(20),
    employee_su      int,
    [Min]            int,
    Stime            varchar(5),
    Etime            varchar(5),
    EquipMent_Code   varchar(20),
    Bigo             nvarchar(200),
    Biga_date        varchar(10),
    Last_Date        varchar(10),
    Last_Time        varchar(6),
    User_Id          varchar(20)
)
GO
CREATE UNIQUE INDEX UX_P_BIGADONG_op_seq_sub_code ON P_BIGADONG (Op_seq_sub, bigadong_code)
GO
CREATE INDEX IX_P_BIGADONG_biga_date ON P_BIGADONG (Biga_date)
GO

-- Product receipts (제품입고) of finished production results. ipgo_no is the first 11 characters of the production-result key.
CREATE TABLE P_PRODUCT_IPGO (
    idx                int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ipgo_no            varchar(20),
    ipgo_no_sub        varchar(20),
    ipgo_date          varchar(10),
    product_code       varchar(30),
    lot_no             varchar(30),
    operation_no_sub   varchar(20),
    ipgo_su            numeric(18,2),
    palette_su         numeric(18,2),
    ipgo_price         numeric(18,2),
    ipgo_price_sum     numeric(18,2),
    bigo               nvarchar(200),
    employee_no        varchar(20),
    last_date          varchar(10),
    last_time          varchar(6),
    user_id            varchar(20)
)
GO
CREATE INDEX IX_P_PRODUCT_IPGO_ipgo_no_sub ON P_PRODUCT_IPGO (ipgo_no_sub)
GO
CREATE INDEX IX_P_PRODUCT_IPGO_product_date ON P_PRODUCT_IPGO (product_code, ipgo_date)
GO

-- Finished-goods stock ledger: one row per movement with the running balance JEGO_SU after it. The balance on a date is the JEGO_SU of the latest row (REG_DATE, then idx) on or before it.
CREATE TABLE P_PRODUCT_STORE (
    idx            int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IPGO_NO        varchar(20),
    IPGO_NO_SUB    varchar(20),
    PRODUCT_CODE   varchar(30),
    IPGO_SU        numeric(18,2),
    CULGO_SU       numeric(18,2),
    CULGO_TYPE     nvarchar(20),
    JEGO_SU        numeric(18,2),
    REG_DATE       varchar(10),
    lot_no         varchar(30),
    last_date      varchar(10),
    last_time      varchar(6),
    user_id        varchar(20)
)
GO
CREATE INDEX IX_P_PRODUCT_STORE_product_date ON P_PRODUCT_STORE (PRODUCT_CODE, REG_DATE, idx)
GO
CREATE INDEX IX_P_PRODUCT_STORE_ipgo_no_sub ON P_PRODUCT_STORE (IPGO_NO_SUB)
GO
CREATE INDEX IX_P_PRODUCT_STORE_product_lot ON P_PRODUCT_STORE (PRODUCT_CODE, lot_no)
GO
-- Recommended for the office side, as the embedded database has it (the statements are the
-- same): a finished good's lot up to a date, as the lot lookup groups it; the quantities are
-- included so the lookup never reads the ledger's rows.
CREATE INDEX IX_P_PRODUCT_STORE_lot_date ON P_PRODUCT_STORE (PRODUCT_CODE, lot_no, REG_DATE) INCLUDE (IPGO_SU, CULGO_SU)
GO

-- Lot stock ledger of materials and intermediate products: the stock of a lot on a date is its receipts minus its issues up to that date.
CREATE TABLE S_PRODUCT_STORE (
    idx            int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    product_code   varchar(30),
    lot_no         varchar(30),
    ipgo_su        numeric(18,2),
    culgo_su       numeric(18,2),
    reg_date       varchar(10)
)
GO
CREATE INDEX IX_S_PRODUCT_STORE_product_lot ON S_PRODUCT_STORE (product_code, lot_no, reg_date)
GO

-- Print work table of the printed move ticket: one row holds the ticket twice (left copy, right copy with suffix 2). idx is written by the terminal, so it is a plain key, not an identity.
CREATE TABLE S_DATAREPORT1 (
    idx              int NOT NULL PRIMARY KEY,
    Process_name     nvarchar(50),
    Car_Name         nvarchar(60),
    Car_Name3        nvarchar(50),
    Qty              numeric(18,0),
    Palette_ea       numeric(18,0),
    Jakup_Date       nvarchar(30),
    Product_code     varchar(30),
    Pumbun           nvarchar(50),
    Product_name     nvarchar(100),
    Lot_no           varchar(30),
    BarCode          varchar(30),
    employee_name    nvarchar(50),
    Bigo             nvarchar(200),
    op_seq_sub       varchar(20),
    Process_name2    nvarchar(50),
    Car_Name2        nvarchar(60),
    Qty2             numeric(18,0),
    Palette_ea2      numeric(18,0),
    Jakup_Date2      nvarchar(30),
    Product_code2    varchar(30),
    Pumbun2          nvarchar(50),
    Product_name2    nvarchar(100),
    Lot_no2          varchar(30),
    BarCode2         varchar(30),
    employee_name2   nvarchar(50),
    Bigo2            nvarchar(200),
    op_seq_sub2      varchar(20)
)
GO

-- Workers.
CREATE TABLE B_EMPLOYEE (
    idx             int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    employee_no     varchar(20),
    employee_name   nvarchar(50)
)
GO
CREATE UNIQUE INDEX UX_B_EMPLOYEE_employee_no ON B_EMPLOYEE (employee_no)
GO
CREATE INDEX IX_B_EMPLOYEE_employee_name ON B_EMPLOYEE (employee_name)
GO

-- Machines. ipaddress is the IPv4 address of the terminal beside the machine.
CREATE TABLE B_EQUIPMENT (
    idx              int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    equipment_code   varchar(20),
    equipment_name   nvarchar(50),
    ipaddress        varchar(15)
)
GO
CREATE UNIQUE INDEX UX_B_EQUIPMENT_equipment_code ON B_EQUIPMENT (equipment_code)
GO
CREATE INDEX IX_B_EQUIPMENT_ipaddress ON B_EQUIPMENT (ipaddress)
GO

-- Products a process and a machine may produce (work-order registration).
CREATE TABLE B_EQUIPMENT_TIME (
    idx              int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    process_code     varchar(20),
    equipment_code   varchar(20),
    product_code     varchar(30)
)
GO
CREATE UNIQUE INDEX UX_B_EQUIPMENT_TIME_key ON B_EQUIPMENT_TIME (process_code, equipment_code, product_code)
GO

-- Processes. The press process has the code 1000.
CREATE TABLE B_PROCESS (
    idx            int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    process_code   varchar(20),
    process_name   nvarchar(50)
)
GO
CREATE UNIQUE INDEX UX_B_PROCESS_process_code ON B_PROCESS (process_code)
GO

-- Defect codes.
CREATE TABLE B_PROCESSBAD (
    idx               int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    processbad_code   varchar(20),
    processbad_name   nvarchar(50)
)
GO
CREATE UNIQUE INDEX UX_B_PROCESSBAD_code ON B_PROCESSBAD (processbad_code)
GO

-- Defect codes per process.
CREATE TABLE B_PROCESSBAD1 (
    idx               int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    process_code      varchar(20),
    processbad_code   varchar(20)
)
GO
CREATE UNIQUE INDEX UX_B_PROCESSBAD1_key ON B_PROCESSBAD1 (process_code, processbad_code)
GO
CREATE INDEX IX_B_PROCESSBAD1_code ON B_PROCESSBAD1 (processbad_code)
GO

-- Downtime codes.
CREATE TABLE B_BIGADONG (
    idx             int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    bigadong_code   varchar(20),
    bigadong_name   nvarchar(50)
)
GO
CREATE UNIQUE INDEX UX_B_BIGADONG_code ON B_BIGADONG (bigadong_code)
GO

-- Products: finished goods (type 완제품), intermediate products and materials. use_yn 1 means in use.
CREATE TABLE B_PRODUCT_MASTER (
    idx                 int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    product_code        varchar(30),
    pumbun              nvarchar(50),
    culha_pumbun        nvarchar(50),
    product_name        nvarchar(100),
    standard            nvarchar(50),
    unit_code           nvarchar(10),
    [type]              nvarchar(20),
    product_type_code   varchar(20),
    car_code            varchar(20),
    EONO                varchar(20),
    palette_ea          numeric(18,2),
    use_yn              varchar(1)
)
GO
CREATE UNIQUE INDEX UX_B_PRODUCT_MASTER_product_code ON B_PRODUCT_MASTER (product_code)
GO

-- Product types.
CREATE TABLE B_PRODUCT_TYPE (
    idx                 int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    product_type_code   varchar(20),
    product_type_name   nvarchar(50)
)
GO
CREATE UNIQUE INDEX UX_B_PRODUCT_TYPE_code ON B_PRODUCT_TYPE (product_type_code)
GO

-- Vehicle models.
CREATE TABLE B_CAR (
    idx        int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    car_code   varchar(20),
    car_name   nvarchar(50)
)
GO
CREATE UNIQUE INDEX UX_B_CAR_car_code ON B_CAR (car_code)
GO

-- Bill of materials nodes: the components of a product are the nodes whose high_bom_code is the bom_code of the product node, and usage is the quantity per unit of the parent.
CREATE TABLE B_BOM (
    idx             int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    bom_code        varchar(20),
    high_bom_code   varchar(20),
    product_code    varchar(30),
    [usage]         numeric(18,3)
)
GO
CREATE UNIQUE INDEX UX_B_BOM_bom_code ON B_BOM (bom_code)
GO
CREATE INDEX IX_B_BOM_product_code ON B_BOM (product_code)
GO
CREATE INDEX IX_B_BOM_high_bom_code ON B_BOM (high_bom_code)
GO

-- Material receipts by lot.
CREATE TABLE M_MATERIAL_IPHA (
    idx            int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ipha_date      varchar(10),
    product_code   varchar(30),
    lot_no         varchar(30),
    ipha_su        numeric(18,2),
    bigo           nvarchar(200)
)
GO
CREATE INDEX IX_M_MATERIAL_IPHA_product_lot ON M_MATERIAL_IPHA (product_code, lot_no)
GO

-- Inspection item types.
CREATE TABLE B_TESTLIST_TYPE (
    idx                  int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    testlist_type_code   varchar(20),
    testlist_type_name   nvarchar(50)
)
GO
CREATE UNIQUE INDEX UX_B_TESTLIST_TYPE_code ON B_TESTLIST_TYPE (testlist_type_code)
GO

-- Inspection items.
CREATE TABLE B_TESTLIST (
    idx                  int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    testlist_code        varchar(20),
    testlist_name        nvarchar(50),
    testlist_type_code   varchar(20)
)
GO
CREATE UNIQUE INDEX UX_B_TESTLIST_code ON B_TESTLIST (testlist_code)
GO

-- Inspection standards of a product. reg_yn 1 means released.
CREATE TABLE Q_CHOJUNGJONGTEST_STD (
    idx                int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    process_test_num   varchar(20),
    product_code       varchar(30),
    reg_yn             varchar(1),
    reg_date           varchar(10),
    bigo               nvarchar(200),
    last_date          varchar(10),
    last_time          varchar(6),
    user_id            varchar(20)
)
GO
CREATE UNIQUE INDEX UX_Q_CHOJUNGJONGTEST_STD_num ON Q_CHOJUNGJONGTEST_STD (process_test_num)
GO
CREATE INDEX IX_Q_CHOJUNGJONGTEST_STD_product ON Q_CHOJUNGJONGTEST_STD (product_code, reg_yn)
GO

-- Items of an inspection standard with their nominal value and limits.
CREATE TABLE Q_CHOJUNGJONGTEST_STD_SUB (
    idx                    int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    process_test_num       varchar(20),
    process_test_num_sub   varchar(30),
    testlist_code          varchar(20),
    spec_std               nvarchar(100),
    spec_max               nvarchar(20),
    spec_min               nvarchar(20),
    spec_unit              nvarchar(10),
    process_test_gu        nvarchar(30),
    process_siryo_su       int,
    sortby                 int
)
GO
CREATE UNIQUE INDEX UX_Q_CHOJUNGJONGTEST_STD_SUB_num_sub ON Q_CHOJUNGJONGTEST_STD_SUB (process_test_num_sub)
GO
CREATE INDEX IX_Q_CHOJUNGJONGTEST_STD_SUB_num ON Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, sortby)
GO

-- Initial, middle and final inspections: header. process_num is the inspection number yyyymmdd + 3 digits, process_juya 1 day shift, 0 night shift.
CREATE TABLE Q_CHOJUNGJONGTEST_RESULT (
    idx                   int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    prod_no               varchar(20),
    seq                   varchar(30),
    product_code          varchar(30),
    process_test_num      varchar(20),
    process_test_check    varchar(1),
    process_test_result   varchar(1),
    process_test_select   varchar(1),
    process_test_su       numeric(18,2),
    process_tester_id     varchar(20),
    lot_no                varchar(30),
    process_test_date     varchar(10),
    process_pass_su       numeric(18,2),
    process_bad_su        numeric(18,2),
    process_num           varchar(20),
    process_juya          int,
    bigo                  nvarchar(200),
    last_date             varchar(10),
    last_time             varchar(6),
    user_id               varchar(20)
)
GO
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_key ON Q_CHOJUNGJONGTEST_RESULT (product_code, process_juya, seq)
GO
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_date ON Q_CHOJUNGJONGTEST_RESULT (process_test_date, process_num)
GO

-- Initial, middle and final inspections: one row per inspection item with the readings.
CREATE TABLE Q_CHOJUNGJONGTEST_RESULT_SUB (
    idx                       int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    seq                       varchar(30),
    process_test_num          varchar(20),
    process_test_num_sub      varchar(30),
    process_test_date         varchar(10),
    product_code              varchar(30),
    process_num               varchar(20),
    x1                        nvarchar(20),
    x2                        nvarchar(20),
    x3                        nvarchar(20),
    x4                        nvarchar(20),
    x5                        nvarchar(20),
    x6                        nvarchar(20),
    x7                        nvarchar(20),
    x8                        nvarchar(20),
    x9                        nvarchar(20),
    process_check             nvarchar(20),
    process_test_result_sub   nvarchar(10),
    process_juya              int,
    contents_sub              nvarchar(200),
    last_date                 varchar(10),
    last_time                 varchar(6),
    [time]                    varchar(10),
    user_id                   varchar(20)
)
GO
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_SUB_num ON Q_CHOJUNGJONGTEST_RESULT_SUB (process_num, process_test_num_sub)
GO
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key ON Q_CHOJUNGJONGTEST_RESULT_SUB (product_code, process_juya, seq, process_test_num_sub)
GO

-- Mold test conditions of a work-order line (op_seq_sub holds the step key) per date.
CREATE TABLE Q_MOLDTEST_RESULT (
    idx            int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    op_seq_sub     varchar(30),
    product_code   varchar(30),
    test_date      varchar(10),
    cylinder1      numeric(18,3),
    sacul1         numeric(18,3),
    speed1         numeric(18,3),
    mm1            numeric(18,3),
    cylinder2      numeric(18,3),
    sacul2         numeric(18,3),
    speed2         numeric(18,3),
    mm2            numeric(18,3),
    cylinder3      numeric(18,3),
    sacul3         numeric(18,3),
    speed3         numeric(18,3),
    mm3            numeric(18,3),
    cylinder4      numeric(18,3),
    sacul4         numeric(18,3),
    speed4         numeric(18,3),
    mm4            numeric(18,3),
    cylinder5      numeric(18,3),
    sacul5         numeric(18,3),
    speed5         numeric(18,3),
    mm5            numeric(18,3),
    time_s_ju      numeric(18,3),
    time_s_ya      numeric(18,3),
    time_n_ju      numeric(18,3),
    time_n_ya      numeric(18,3),
    time_h_ju      numeric(18,3),
    time_h_ya      numeric(18,3),
    cv_ju1         numeric(18,3),
    shot_ju1       numeric(18,3),
    gadong_ju1     numeric(18,3),
    cv_ya1         numeric(18,3),
    shot_ya1       numeric(18,3),
    gadong_ya1     numeric(18,3),
    cv_ju2         numeric(18,3),
    shot_ju2       numeric(18,3),
    gadong_ju2     numeric(18,3),
    cv_ya2         numeric(18,3),
    shot_ya2       numeric(18,3),
    gadong_ya2     numeric(18,3),
    cv_ju3         numeric(18,3),
    shot_ju3       numeric(18,3),
    gadong_ju3     numeric(18,3),
    cv_ya3         numeric(18,3),
    shot_ya3       numeric(18,3),
    gadong_ya3     numeric(18,3)
)
GO
CREATE INDEX IX_Q_MOLDTEST_RESULT_key ON Q_MOLDTEST_RESULT (op_seq_sub, test_date)
GO
