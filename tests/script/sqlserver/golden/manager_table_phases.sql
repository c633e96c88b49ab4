-- ==== 2000 drop foreign key
PRINT N'Dropping Foreign Key FK_ZQ]ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [FK_ZQ]]ZQ]
GO
-- ==== 2000 drop index
PRINT N'Dropping Index IX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2000 drop check
PRINT N'Dropping Constraint CK_ZQ"ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [CK_ZQ"ZQ]
GO
-- ==== 2000 drop trigger
PRINT N'Drop Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
DROP TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ]
GO
-- ==== 2000 drop default
PRINT N'Dropping Default Constraint DF_ZQ''ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [DF_ZQ'ZQ]
GO
-- ==== 2000 drop property
PRINT N'Dropping Extended Property for ZQa''ZQb'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','User',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_dropextendedproperty N'MS_ZQ''ZQ', 'User', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
-- ==== 2000 drop permission
REVOKE SELECT ON [ZQa'ZQb] TO [ZQu'ZQ]
GO
-- ==== 2000 disable trigger
PRINT N'Disable Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
DISABLE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2000 drop all indexes
PRINT N'Dropping Index IX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2000 drop table
PRINT N'Dropping Table ZQa]ZQb.ZQa''ZQb'
GO
DROP TABLE [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2000 create table
PRINT N'Creating ZQa]ZQb.ZQa''ZQb table'
GO
CREATE TABLE [ZQa]]ZQb].[ZQa'ZQb] (
   [id] [int] NOT NULL,
   [ref_id] [int] NULL,
   [ZQa"ZQb] [varchar] (4) NULL CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x'),
   [ZQn]]ZQ] [int] NULL
)
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2000 create index
PRINT N'Creating Index IX_ZQ''ZQ on ZQa]ZQb.ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id]) 
GO
-- ==== 2000 create check
PRINT N'Creating Constraint CK_ZQ"ZQ on ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2000 create checks
PRINT N'Creating Check Constraints for ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2000 create foreign key
PRINT N'Creating FK_ZQ]ZQ Foreign Key'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [FK_ZQ]]ZQ] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[ZQr"ZQ] ([id])
GO
-- ==== 2000 create unchecked foreign key
PRINT N'Creating FK_ZQ]ZQ Foreign Key'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] WITH NOCHECK ADD CONSTRAINT [FK_ZQ]]ZQ] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[ZQr"ZQ] ([id])
GO
-- ==== 2000 create trigger
PRINT N'Creating Trigger for ZQa]ZQb.tr_ZQ]ZQ'
GO
CREATE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] FOR INSERT AS
BEGIN
  SET NOCOUNT ON
END
GO
-- ==== 2000 enable trigger
PRINT N'Enable Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
ENABLE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2000 bind default
PRINT N'Creating Default DF_ZQ''ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x') FOR [ZQa"ZQb]
GO
-- ==== 2000 create property
PRINT N'Creating Extended Property for ZQa''ZQb'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','User',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_addextendedproperty N'MS_ZQ''ZQ', N'v''1', N'User', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
-- ==== 2000 create permissions
PRINT N'Creating Permissions... '
GO
GRANT SELECT ON [ZQa'ZQb] TO [ZQu'ZQ]
GO
-- ==== 2000 create all indexes
PRINT N'Recreating index for ZQa]ZQb.ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
-- ==== 2000 recreate table
PRINT N'Generate _larch_xxx_ZQa''ZQb to Recreate [ZQa]]ZQb].[ZQa''ZQb]'
GO
CREATE TABLE [ZQa]]ZQb].[_larch_xxx_ZQa'ZQb] (
   [id] [int] NOT NULL,
   [ref_id] [int] NULL,
   [ZQa"ZQb] [varchar] (4) NULL CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x'),
   [ZQn]]ZQ] [int] NULL
)
GO
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[_larch_xxx_ZQa''ZQb].[ref_id]'
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
BEGIN
INSERT INTO [ZQa]]ZQb].[_larch_xxx_ZQa'ZQb] 
      ([id], [ref_id], [ZQa"ZQb], [ZQn]]ZQ])
SELECT [id], [ref_id], [ZQa"ZQb], NULL
   FROM [ZQa]]ZQb].[ZQa'ZQb]
IF (@@ERROR = 0)
  CREATE TABLE #LarchCopyDone (Done bit)
END
GO
IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NULL
  SET NOEXEC ON
GO
IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL AND (@@TRANCOUNT > 0)
BEGIN
  DROP TABLE #LarchCopyDone
  DROP TABLE [ZQa]]ZQb].[ZQa'ZQb]
END
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
  exec sp_rename N'[ZQa]]ZQb].[_larch_xxx_ZQa''ZQb]', N'ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
PRINT N'Creating Check Constraints for ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2000 drop all properties
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','User',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_dropextendedproperty N'MS_ZQ''ZQ', 'User', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','User',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_dropextendedproperty N'MS_ZQ"col', 'User', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2000 create all properties
PRINT N'Creating Extended Properties... '
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','User',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_addextendedproperty N'MS_ZQ''ZQ', N'v''1', N'User', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','User',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_addextendedproperty N'MS_ZQ"col', N'v''1', N'User', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2000 create column properties
PRINT N'Creating Extended Properties... '
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','User',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_addextendedproperty N'MS_ZQ"col', N'v''1', N'User', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2000 bind rule
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2000 unbind rule
PRINT N'Dropping Rule binding from ZQru''ZQ'
GO
exec sp_unbindrule N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2000 refresh view
-- ==== 2000 alter columns
PRINT N'Altering Table ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP COLUMN [ref_id]
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb]
    ALTER COLUMN [ZQa"ZQb] [varchar] (4) NOT NULL
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD
    [ZQn]]ZQ] [int] NULL
GO
-- ==== 2005 drop foreign key
PRINT N'Dropping Foreign Key FK_ZQ]ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [FK_ZQ]]ZQ]
GO
-- ==== 2005 drop index
PRINT N'Dropping Index IX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2005 drop check
PRINT N'Dropping Constraint CK_ZQ"ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [CK_ZQ"ZQ]
GO
-- ==== 2005 drop trigger
PRINT N'Drop Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
DROP TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ]
GO
-- ==== 2005 drop default
PRINT N'Dropping Default Constraint DF_ZQ''ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [DF_ZQ'ZQ]
GO
-- ==== 2005 drop property
PRINT N'Dropping Extended Property for ZQa''ZQb'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_dropextendedproperty N'MS_ZQ''ZQ', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
-- ==== 2005 drop permission
REVOKE SELECT ON [ZQa'ZQb] TO [ZQu'ZQ]
GO
-- ==== 2005 disable trigger
PRINT N'Disable Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
DISABLE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2005 drop all indexes
PRINT N'Dropping Index IX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2005 drop table
PRINT N'Dropping Table ZQa]ZQb.ZQa''ZQb'
GO
DROP TABLE [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2005 create table
PRINT N'Creating ZQa]ZQb.ZQa''ZQb table'
GO
CREATE TABLE [ZQa]]ZQb].[ZQa'ZQb] (
   [id] [int] NOT NULL,
   [ref_id] [int] NULL,
   [ZQa"ZQb] [varchar] (4) NULL CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x'),
   [ZQn]]ZQ] [int] NULL
) 
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2005 create index
PRINT N'Creating Index IX_ZQ''ZQ on ZQa]ZQb.ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id]) 
GO
-- ==== 2005 create check
PRINT N'Creating Constraint CK_ZQ"ZQ on ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2005 create checks
PRINT N'Creating Check Constraints for ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2005 create foreign key
PRINT N'Creating FK_ZQ]ZQ Foreign Key'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [FK_ZQ]]ZQ] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[ZQr"ZQ] ([id])
GO
-- ==== 2005 create unchecked foreign key
PRINT N'Creating FK_ZQ]ZQ Foreign Key'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] WITH NOCHECK ADD CONSTRAINT [FK_ZQ]]ZQ] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[ZQr"ZQ] ([id])
GO
-- ==== 2005 create trigger
PRINT N'Creating Trigger for ZQa]ZQb.tr_ZQ]ZQ'
GO
CREATE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] FOR INSERT AS
BEGIN
  SET NOCOUNT ON
END
GO
-- ==== 2005 enable trigger
PRINT N'Enable Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
ENABLE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2005 bind default
PRINT N'Creating Default DF_ZQ''ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x') FOR [ZQa"ZQb]
GO
-- ==== 2005 create property
PRINT N'Creating Extended Property for ZQa''ZQb'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_addextendedproperty N'MS_ZQ''ZQ', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
-- ==== 2005 create permissions
PRINT N'Creating Permissions... '
GO
GRANT SELECT ON [ZQa'ZQb] TO [ZQu'ZQ]
GO
-- ==== 2005 create all indexes
PRINT N'Recreating index for ZQa]ZQb.ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
-- ==== 2005 recreate table
PRINT N'Rebuilding [ZQa]]ZQb].[ZQa''ZQb] using Temp Table _larch_xxx_ZQa''ZQb'
GO
CREATE TABLE [ZQa]]ZQb].[_larch_xxx_ZQa'ZQb] (
   [id] [int] NOT NULL,
   [ref_id] [int] NULL,
   [ZQa"ZQb] [varchar] (4) NULL CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x'),
   [ZQn]]ZQ] [int] NULL
) 
GO
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[_larch_xxx_ZQa''ZQb].[ref_id]'
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
BEGIN
INSERT INTO [ZQa]]ZQb].[_larch_xxx_ZQa'ZQb] 
      ([id], [ref_id], [ZQa"ZQb], [ZQn]]ZQ])
SELECT [id], [ref_id], [ZQa"ZQb], NULL
   FROM [ZQa]]ZQb].[ZQa'ZQb]
IF (@@ERROR = 0)
  CREATE TABLE #LarchCopyDone (Done bit)
END
GO
IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NULL
  SET NOEXEC ON
GO
IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL AND (@@TRANCOUNT > 0)
BEGIN
  DROP TABLE #LarchCopyDone
  DROP TABLE [ZQa]]ZQb].[ZQa'ZQb]
END
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
  exec sp_rename N'[ZQa]]ZQb].[_larch_xxx_ZQa''ZQb]', N'ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
PRINT N'Creating Check Constraints for ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2005 drop all properties
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_dropextendedproperty N'MS_ZQ''ZQ', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_dropextendedproperty N'MS_ZQ"col', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2005 create all properties
PRINT N'Creating Extended Properties... '
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_addextendedproperty N'MS_ZQ''ZQ', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_addextendedproperty N'MS_ZQ"col', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2005 create column properties
PRINT N'Creating Extended Properties... '
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_addextendedproperty N'MS_ZQ"col', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2005 bind rule
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2005 unbind rule
PRINT N'Dropping Rule binding from ZQru''ZQ'
GO
exec sp_unbindrule N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2005 refresh view
-- ==== 2005 alter columns
PRINT N'Altering Table ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP COLUMN [ref_id]
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb]
    ALTER COLUMN [ZQa"ZQb] [varchar] (4) NOT NULL
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD
    [ZQn]]ZQ] [int] NULL
GO
-- ==== 2019 drop foreign key
PRINT N'Dropping Foreign Key FK_ZQ]ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [FK_ZQ]]ZQ]
GO
-- ==== 2019 drop index
PRINT N'Dropping Index IX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2019 drop check
PRINT N'Dropping Constraint CK_ZQ"ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [CK_ZQ"ZQ]
GO
-- ==== 2019 drop trigger
PRINT N'Drop Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
DROP TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ]
GO
-- ==== 2019 drop default
PRINT N'Dropping Default Constraint DF_ZQ''ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [DF_ZQ'ZQ]
GO
-- ==== 2019 drop property
PRINT N'Dropping Extended Property for ZQa''ZQb'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_dropextendedproperty N'MS_ZQ''ZQ', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
-- ==== 2019 drop permission
REVOKE SELECT ON [ZQa'ZQb] TO [ZQu'ZQ]
GO
-- ==== 2019 disable trigger
PRINT N'Disable Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
DISABLE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2019 drop all indexes
PRINT N'Dropping Index IX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2019 drop table
PRINT N'Dropping Table ZQa]ZQb.ZQa''ZQb'
GO
DROP TABLE [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2019 create table
PRINT N'Creating ZQa]ZQb.ZQa''ZQb table'
GO
CREATE TABLE [ZQa]]ZQb].[ZQa'ZQb] (
   [id] [int] NOT NULL,
   [ref_id] [int] NULL,
   [ZQa"ZQb] [varchar] (4) NULL CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x'),
   [ZQn]]ZQ] [int] NULL
) 
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2019 create index
PRINT N'Creating Index IX_ZQ''ZQ on ZQa]ZQb.ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id]) 
GO
-- ==== 2019 create check
PRINT N'Creating Constraint CK_ZQ"ZQ on ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2019 create checks
PRINT N'Creating Check Constraints for ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2019 create foreign key
PRINT N'Creating FK_ZQ]ZQ Foreign Key'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [FK_ZQ]]ZQ] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[ZQr"ZQ] ([id])
GO
-- ==== 2019 create unchecked foreign key
PRINT N'Creating FK_ZQ]ZQ Foreign Key'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] WITH NOCHECK ADD CONSTRAINT [FK_ZQ]]ZQ] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[ZQr"ZQ] ([id])
GO
-- ==== 2019 create trigger
PRINT N'Creating Trigger for ZQa]ZQb.tr_ZQ]ZQ'
GO
CREATE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] FOR INSERT AS
BEGIN
  SET NOCOUNT ON
END
GO
-- ==== 2019 enable trigger
PRINT N'Enable Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
ENABLE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2019 bind default
PRINT N'Creating Default DF_ZQ''ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x') FOR [ZQa"ZQb]
GO
-- ==== 2019 create property
PRINT N'Creating Extended Property for ZQa''ZQb'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_addextendedproperty N'MS_ZQ''ZQ', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
-- ==== 2019 create permissions
PRINT N'Creating Permissions... '
GO
GRANT SELECT ON [ZQa'ZQb] TO [ZQu'ZQ]
GO
-- ==== 2019 create all indexes
PRINT N'Recreating index for ZQa]ZQb.ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
-- ==== 2019 recreate table
PRINT N'Rebuilding [ZQa]]ZQb].[ZQa''ZQb] using Temp Table _larch_xxx_ZQa''ZQb'
GO
CREATE TABLE [ZQa]]ZQb].[_larch_xxx_ZQa'ZQb] (
   [id] [int] NOT NULL,
   [ref_id] [int] NULL,
   [ZQa"ZQb] [varchar] (4) NULL CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x'),
   [ZQn]]ZQ] [int] NULL
) 
GO
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[_larch_xxx_ZQa''ZQb].[ref_id]'
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
BEGIN
INSERT INTO [ZQa]]ZQb].[_larch_xxx_ZQa'ZQb] 
      ([id], [ref_id], [ZQa"ZQb], [ZQn]]ZQ])
SELECT [id], [ref_id], [ZQa"ZQb], NULL
   FROM [ZQa]]ZQb].[ZQa'ZQb]
IF (@@ERROR = 0)
  CREATE TABLE #LarchCopyDone (Done bit)
END
GO
IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NULL
  SET NOEXEC ON
GO
IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL AND (@@TRANCOUNT > 0)
BEGIN
  DROP TABLE #LarchCopyDone
  DROP TABLE [ZQa]]ZQb].[ZQa'ZQb]
END
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
  exec sp_rename N'[ZQa]]ZQb].[_larch_xxx_ZQa''ZQb]', N'ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
PRINT N'Creating Check Constraints for ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2019 drop all properties
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_dropextendedproperty N'MS_ZQ''ZQ', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_dropextendedproperty N'MS_ZQ"col', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2019 create all properties
PRINT N'Creating Extended Properties... '
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_addextendedproperty N'MS_ZQ''ZQ', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_addextendedproperty N'MS_ZQ"col', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2019 create column properties
PRINT N'Creating Extended Properties... '
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_addextendedproperty N'MS_ZQ"col', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2019 bind rule
PRINT N'Creating Legacy Rule [ZQa]]ZQb].[ZQru''ZQ]'
GO
exec sp_bindrule N'[ZQa]]ZQb].[ZQru''ZQ]', N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2019 unbind rule
PRINT N'Dropping Rule binding from ZQru''ZQ'
GO
exec sp_unbindrule N'[ZQa]]ZQb].[ZQa''ZQb].[ref_id]'
GO
-- ==== 2019 refresh view
-- ==== 2019 alter columns
PRINT N'Altering Table ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP COLUMN [ref_id]
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb]
    ALTER COLUMN [ZQa"ZQb] [varchar] (4) NOT NULL
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD
    [ZQn]]ZQ] [int] NULL
GO
-- ==== 2013 drop foreign key
PRINT N'Dropping Foreign Key FK_ZQ]ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [FK_ZQ]]ZQ]
GO
-- ==== 2013 drop index
PRINT N'Dropping Index IX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2013 drop check
PRINT N'Dropping Constraint CK_ZQ"ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [CK_ZQ"ZQ]
GO
-- ==== 2013 drop trigger
PRINT N'Drop Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
DROP TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ]
GO
-- ==== 2013 drop default
PRINT N'Dropping Default Constraint DF_ZQ''ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP CONSTRAINT [DF_ZQ'ZQ]
GO
-- ==== 2013 drop property
PRINT N'Dropping Extended Property for ZQa''ZQb'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_dropextendedproperty N'MS_ZQ''ZQ', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
-- ==== 2013 drop permission
REVOKE SELECT ON [ZQa'ZQb] TO [ZQu'ZQ]
GO
-- ==== 2013 disable trigger
PRINT N'Disable Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
DISABLE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2013 drop all indexes
PRINT N'Dropping Index IX_ZQ''ZQ from ZQa]ZQb.ZQa''ZQb'
GO
DROP INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2013 drop table
PRINT N'Dropping Table ZQa]ZQb.ZQa''ZQb'
GO
DROP TABLE [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2013 create table
PRINT N'Creating ZQa]ZQb.ZQa''ZQb table'
GO
CREATE TABLE [ZQa]]ZQb].[ZQa'ZQb] (
   [id] [int] NOT NULL,
   [ref_id] [int] NULL,
   [ZQa"ZQb] [varchar] (4) NULL CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x'),
   [ZQn]]ZQ] [int] NULL
) 
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
-- ==== 2013 create index
PRINT N'Creating Index IX_ZQ''ZQ on ZQa]ZQb.ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id]) 
GO
-- ==== 2013 create check
PRINT N'Creating Constraint CK_ZQ"ZQ on ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2013 create checks
PRINT N'Creating Check Constraints for ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2013 create foreign key
PRINT N'Creating FK_ZQ]ZQ Foreign Key'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [FK_ZQ]]ZQ] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[ZQr"ZQ] ([id])
GO
-- ==== 2013 create unchecked foreign key
PRINT N'Creating FK_ZQ]ZQ Foreign Key'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] WITH NOCHECK ADD CONSTRAINT [FK_ZQ]]ZQ] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[ZQr"ZQ] ([id])
GO
-- ==== 2013 create trigger
PRINT N'Creating Trigger for ZQa]ZQb.tr_ZQ]ZQ'
GO
CREATE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] FOR INSERT AS
BEGIN
  SET NOCOUNT ON
END
GO
-- ==== 2013 enable trigger
PRINT N'Enable Trigger ZQa]ZQb.tr_ZQ]ZQ'
GO
ENABLE TRIGGER [ZQa]]ZQb].[tr_ZQ]]ZQ] ON [ZQa]]ZQb].[ZQa'ZQb]
GO
-- ==== 2013 bind default
PRINT N'Creating Default DF_ZQ''ZQ'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x') FOR [ZQa"ZQb]
GO
-- ==== 2013 create property
PRINT N'Creating Extended Property for ZQa''ZQb'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_addextendedproperty N'MS_ZQ''ZQ', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
-- ==== 2013 create permissions
PRINT N'Creating Permissions... '
GO
GRANT SELECT ON [ZQa'ZQb] TO [ZQu'ZQ]
GO
-- ==== 2013 create all indexes
PRINT N'Recreating index for ZQa]ZQb.ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
-- ==== 2013 recreate table
PRINT N'Rebuilding [ZQa]]ZQb].[ZQa''ZQb] using Temp Table _larch_xxx_ZQa''ZQb'
GO
CREATE TABLE [ZQa]]ZQb].[_larch_xxx_ZQa'ZQb] (
   [id] [int] NOT NULL,
   [ref_id] [int] NULL,
   [ZQa"ZQb] [varchar] (4) NULL CONSTRAINT [DF_ZQ'ZQ] DEFAULT ('x'),
   [ZQn]]ZQ] [int] NULL
) 
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
BEGIN
INSERT INTO [ZQa]]ZQb].[_larch_xxx_ZQa'ZQb] 
      ([id], [ref_id], [ZQa"ZQb], [ZQn]]ZQ])
SELECT [id], [ref_id], [ZQa"ZQb], NULL
   FROM [ZQa]]ZQb].[ZQa'ZQb]
IF (@@ERROR = 0)
  CREATE TABLE #LarchCopyDone (Done bit)
END
GO
IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NULL
  SET NOEXEC ON
GO
IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL AND (@@TRANCOUNT > 0)
BEGIN
  DROP TABLE #LarchCopyDone
  DROP TABLE [ZQa]]ZQb].[ZQa'ZQb]
END
GO
IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)
  exec sp_rename N'[ZQa]]ZQb].[_larch_xxx_ZQa''ZQb]', N'ZQa''ZQb'
GO
CREATE NONCLUSTERED INDEX [IX_ZQ'ZQ] ON [ZQa]]ZQb].[ZQa'ZQb] ([ref_id])
GO
PRINT N'Creating Check Constraints for ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD CONSTRAINT [CK_ZQ"ZQ] CHECK ([id]>(0))
GO
-- ==== 2013 drop all properties
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_dropextendedproperty N'MS_ZQ''ZQ', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_dropextendedproperty N'MS_ZQ"col', 'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2013 create all properties
PRINT N'Creating Extended Properties... '
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ''ZQ','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb',NULL,NULL))
exec sp_addextendedproperty N'MS_ZQ''ZQ', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_addextendedproperty N'MS_ZQ"col', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2013 create column properties
PRINT N'Creating Extended Properties... '
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_ZQ"col','Schema',N'ZQa]ZQb','TABLE',N'ZQa''ZQb','COLUMN',N'ZQa"ZQb'))
exec sp_addextendedproperty N'MS_ZQ"col', N'v''1', N'Schema', N'ZQa]ZQb', 'TABLE', N'ZQa''ZQb', 'COLUMN', N'ZQa"ZQb'
GO
-- ==== 2013 bind rule
-- ==== 2013 unbind rule
-- ==== 2013 refresh view
-- ==== 2013 alter columns
PRINT N'Altering Table ZQa]ZQb.ZQa''ZQb'
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] DROP COLUMN [ref_id]
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb]
    ALTER COLUMN [ZQa"ZQb] [varchar] (4) NOT NULL
GO
ALTER TABLE [ZQa]]ZQb].[ZQa'ZQb] ADD
    [ZQn]]ZQ] [int] NULL
GO
