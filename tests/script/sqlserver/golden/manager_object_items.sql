-- ==== 2000 create view index
PRINT N'Creating CX_ZQ''ZQ Index on ZQa''ZQb'
GO
CREATE UNIQUE CLUSTERED INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([id]) 
GO
-- ==== 2000 alter view index
PRINT N'Dropping Index CX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
PRINT N'Creating CX_ZQ''ZQ Index on ZQa''ZQb'
GO
CREATE UNIQUE CLUSTERED INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([id]) 
GO
-- ==== 2000 drop view index
PRINT N'Dropping Index CX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2000 remove schema binding
PRINT N'Dropping View ZQa]ZQb.ZQa''ZQb'
GO
DROP VIEW [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2000 restore schema binding
PRINT N'Altering ZQa]ZQb.ZQa''ZQb View'
GO
CREATE VIEW [ZQa]]ZQb].[ZQa'ZQb] WITH SCHEMABINDING AS SELECT 1 AS [id]
GO
-- ==== 2000 drop and create procedure
PRINT N'Dropping Procedure [ZQa]]ZQb].[ZQp"ZQ]'
GO
DROP PROCEDURE [ZQa]]ZQb].[ZQp"ZQ]
GO
PRINT N'Creating ZQa]ZQb.ZQp"ZQ procedure'
GO
CREATE PROCEDURE [ZQa]]ZQb].[ZQp"ZQ] AS SELECT 1
GO
-- ==== 2000 drop view
PRINT N'Dropping View ZQa]ZQb.ZQa''ZQb'
GO
DROP VIEW [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2005 create view index
PRINT N'Creating CX_ZQ''ZQ Index on ZQa''ZQb'
GO
CREATE UNIQUE CLUSTERED INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([id]) 
GO
-- ==== 2005 alter view index
PRINT N'Dropping Index CX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
PRINT N'Creating CX_ZQ''ZQ Index on ZQa''ZQb'
GO
CREATE UNIQUE CLUSTERED INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([id]) 
GO
-- ==== 2005 drop view index
PRINT N'Dropping Index CX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2005 remove schema binding
PRINT N'Dropping View ZQa]ZQb.ZQa''ZQb'
GO
DROP VIEW [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2005 restore schema binding
PRINT N'Altering ZQa]ZQb.ZQa''ZQb View'
GO
CREATE VIEW [ZQa]]ZQb].[ZQa'ZQb] WITH SCHEMABINDING AS SELECT 1 AS [id]
GO
-- ==== 2005 drop and create procedure
PRINT N'Dropping Procedure [ZQa]]ZQb].[ZQp"ZQ]'
GO
DROP PROCEDURE [ZQa]]ZQb].[ZQp"ZQ]
GO
PRINT N'Creating ZQa]ZQb.ZQp"ZQ procedure'
GO
CREATE PROCEDURE [ZQa]]ZQb].[ZQp"ZQ] AS SELECT 1
GO
-- ==== 2005 drop view
PRINT N'Dropping View ZQa]ZQb.ZQa''ZQb'
GO
DROP VIEW [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2019 create view index
PRINT N'Creating CX_ZQ''ZQ Index on ZQa''ZQb'
GO
CREATE UNIQUE CLUSTERED INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([id]) 
GO
-- ==== 2019 alter view index
PRINT N'Dropping Index CX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
PRINT N'Creating CX_ZQ''ZQ Index on ZQa''ZQb'
GO
CREATE UNIQUE CLUSTERED INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([id]) 
GO
-- ==== 2019 drop view index
PRINT N'Dropping Index CX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2019 remove schema binding
PRINT N'Dropping View ZQa]ZQb.ZQa''ZQb'
GO
DROP VIEW [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2019 restore schema binding
PRINT N'Altering ZQa]ZQb.ZQa''ZQb View'
GO
CREATE VIEW [ZQa]]ZQb].[ZQa'ZQb] WITH SCHEMABINDING AS SELECT 1 AS [id]
GO
-- ==== 2019 drop and create procedure
PRINT N'Dropping Procedure [ZQa]]ZQb].[ZQp"ZQ]'
GO
DROP PROCEDURE [ZQa]]ZQb].[ZQp"ZQ]
GO
PRINT N'Creating ZQa]ZQb.ZQp"ZQ procedure'
GO
CREATE PROCEDURE [ZQa]]ZQb].[ZQp"ZQ] AS SELECT 1
GO
-- ==== 2019 drop view
PRINT N'Dropping View ZQa]ZQb.ZQa''ZQb'
GO
DROP VIEW [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2013 create view index
PRINT N'Creating CX_ZQ''ZQ Index on ZQa''ZQb'
GO
CREATE UNIQUE CLUSTERED INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([id]) 
GO
-- ==== 2013 alter view index
PRINT N'Dropping Index CX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
PRINT N'Creating CX_ZQ''ZQ Index on ZQa''ZQb'
GO
CREATE UNIQUE CLUSTERED INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([id]) 
GO
-- ==== 2013 drop view index
PRINT N'Dropping Index CX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [CX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2013 remove schema binding
PRINT N'Dropping View ZQa]ZQb.ZQa''ZQb'
GO
DROP VIEW [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2013 restore schema binding
PRINT N'Altering ZQa]ZQb.ZQa''ZQb View'
GO
CREATE VIEW [ZQa]]ZQb].[ZQa'ZQb] WITH SCHEMABINDING AS SELECT 1 AS [id]
GO
-- ==== 2013 drop and create procedure
PRINT N'Dropping Procedure [ZQa]]ZQb].[ZQp"ZQ]'
GO
DROP PROCEDURE [ZQa]]ZQb].[ZQp"ZQ]
GO
PRINT N'Creating ZQa]ZQb.ZQp"ZQ procedure'
GO
CREATE PROCEDURE [ZQa]]ZQb].[ZQp"ZQ] AS SELECT 1
GO
-- ==== 2013 drop view
PRINT N'Dropping View ZQa]ZQb.ZQa''ZQb'
GO
DROP VIEW [ZQa]]ZQb].[ZQa'ZQb]
GO
