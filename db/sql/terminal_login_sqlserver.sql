-- ROVEZ_TALO terminal: its own SQL Server login with exactly the rights its statements need.
--
-- The terminals read the plant's masters and work orders and write production results,
-- defects, downtime, receipts, stock, inspections, the printed-ticket work table and the lot
-- genealogy. This login may do that and nothing else: no other table, no schema change, no
-- server role. Put it into /etc/rovez-talo/site.ini (DBUser, DBPwd) instead of sa.
--
--     read -rs TaloPassword && export TaloPassword
--     sqlcmd -S <server> -i terminal_login_sqlserver.sql -v TaloLogin=talo_terminal TaloDatabase=MES_TALO
--
-- All three variables are needed (sqlcmd stops when one is missing). The password comes from
-- the environment (or -v TaloPassword=…), never from this file; it may not hold a single quote. Run it as a login that may create logins and users
-- (securityadmin and db_owner). Run it again at any time: it creates what is missing, sets
-- the password anew and gives the role exactly the rights below, removing any others.
-- Install genealogy_sqlserver.sql first where the plant traces lots (the rights on
-- P_LOT_GENEALOGY are given only when that table exists).
--
-- SQL Server needs SELECT on a table whose columns an UPDATE or DELETE names in its WHERE
-- or SET, so every table the terminal changes is also readable.

:on error exit

USE [master];
GO
IF NOT EXISTS (SELECT 1 FROM sys.server_principals WHERE name = N'$(TaloLogin)')
    CREATE LOGIN [$(TaloLogin)] WITH PASSWORD = N'$(TaloPassword)', DEFAULT_DATABASE = [$(TaloDatabase)],
        CHECK_POLICY = ON, CHECK_EXPIRATION = OFF;
ELSE
    ALTER LOGIN [$(TaloLogin)] WITH PASSWORD = N'$(TaloPassword)', DEFAULT_DATABASE = [$(TaloDatabase)];
GO

USE [$(TaloDatabase)];
GO
IF NOT EXISTS (SELECT 1 FROM sys.database_principals WHERE name = N'$(TaloLogin)')
    CREATE USER [$(TaloLogin)] FOR LOGIN [$(TaloLogin)] WITH DEFAULT_SCHEMA = dbo;
GO

-- The role is made anew on every run, so rights given by hand or by an older version of
-- this script do not stay.
IF EXISTS (SELECT 1 FROM sys.database_principals WHERE name = N'talo_terminal_role' AND type = 'R')
BEGIN
    DECLARE @member sysname;
    DECLARE members CURSOR LOCAL FAST_FORWARD FOR
        SELECT m.name FROM sys.database_role_members rm
        JOIN sys.database_principals r ON r.principal_id = rm.role_principal_id
        JOIN sys.database_principals m ON m.principal_id = rm.member_principal_id
        WHERE r.name = N'talo_terminal_role';
    OPEN members;
    FETCH NEXT FROM members INTO @member;
    WHILE @@FETCH_STATUS = 0
    BEGIN
        EXEC (N'ALTER ROLE [talo_terminal_role] DROP MEMBER ' + QUOTENAME(@member));
        FETCH NEXT FROM members INTO @member;
    END;
    CLOSE members;
    DEALLOCATE members;
    DROP ROLE [talo_terminal_role];
END;
GO
CREATE ROLE [talo_terminal_role];
GO

-- Masters and work orders: read.
GRANT SELECT ON dbo.B_BIGADONG TO [talo_terminal_role];
GRANT SELECT ON dbo.B_BOM TO [talo_terminal_role];
GRANT SELECT ON dbo.B_CAR TO [talo_terminal_role];
GRANT SELECT ON dbo.B_EMPLOYEE TO [talo_terminal_role];
GRANT SELECT ON dbo.B_EQUIPMENT TO [talo_terminal_role];
GRANT SELECT ON dbo.B_EQUIPMENT_TIME TO [talo_terminal_role];
GRANT SELECT ON dbo.B_PROCESS TO [talo_terminal_role];
GRANT SELECT ON dbo.B_PROCESSBAD TO [talo_terminal_role];
GRANT SELECT ON dbo.B_PROCESSBAD1 TO [talo_terminal_role];
GRANT SELECT ON dbo.B_PRODUCT_MASTER TO [talo_terminal_role];
GRANT SELECT ON dbo.B_PRODUCT_TYPE TO [talo_terminal_role];
GRANT SELECT ON dbo.B_TESTLIST TO [talo_terminal_role];
GRANT SELECT ON dbo.B_TESTLIST_TYPE TO [talo_terminal_role];
GRANT SELECT ON dbo.M_MATERIAL_IPHA TO [talo_terminal_role];
GRANT SELECT ON dbo.Q_CHOJUNGJONGTEST_STD TO [talo_terminal_role];
GRANT SELECT ON dbo.Q_CHOJUNGJONGTEST_STD_SUB TO [talo_terminal_role];
GRANT SELECT ON dbo.S_PRODUCT_STORE TO [talo_terminal_role];

-- Work orders registered, steps started, ended and cancelled.
GRANT SELECT, INSERT, UPDATE ON dbo.B_JAKUPJISI_MASTER TO [talo_terminal_role];
GRANT SELECT, UPDATE, DELETE ON dbo.B_JAKUPJISI_MASTER_SUB TO [talo_terminal_role];

-- Production results, defects, downtime, receipts and finished-goods stock.
GRANT SELECT, INSERT, UPDATE ON dbo.P_SANGSAN_MASTER TO [talo_terminal_role];
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.P_BADQTY TO [talo_terminal_role];
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.P_BIGADONG TO [talo_terminal_role];
GRANT INSERT ON dbo.P_PRODUCT_IPGO TO [talo_terminal_role];
GRANT SELECT, INSERT, UPDATE ON dbo.P_PRODUCT_STORE TO [talo_terminal_role];

-- Inspections and mold test conditions.
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.Q_CHOJUNGJONGTEST_RESULT TO [talo_terminal_role];
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.Q_CHOJUNGJONGTEST_RESULT_SUB TO [talo_terminal_role];
GRANT SELECT, INSERT, UPDATE ON dbo.Q_MOLDTEST_RESULT TO [talo_terminal_role];

-- The printed move ticket's work table.
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.S_DATAREPORT1 TO [talo_terminal_role];
GO

-- The lot genealogy, where the plant has installed it.
IF OBJECT_ID(N'dbo.P_LOT_GENEALOGY', N'U') IS NOT NULL
    EXEC (N'GRANT SELECT, INSERT ON dbo.P_LOT_GENEALOGY TO [talo_terminal_role];');
GO

-- The standard cycle times of the machine count, where the plant has installed them.
IF OBJECT_ID(N'dbo.B_STD_CYCLE', N'U') IS NOT NULL
    EXEC (N'GRANT SELECT ON dbo.B_STD_CYCLE TO [talo_terminal_role];');
GO

ALTER ROLE [talo_terminal_role] ADD MEMBER [$(TaloLogin)];
GO
