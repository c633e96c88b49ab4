-- ==== gsmScripter 2016
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
CREATE TABLE [dbo].[Orders] (
   [Id] [int] IDENTITY (1, 1) NOT FOR REPLICATION NOT NULL,
   [Name] [nvarchar] (50) COLLATE Latin1_General_CI_AS MASKED WITH (FUNCTION='partial(1,"X",0)') NOT NULL,
   [Note] [varchar] (max) SPARSE NULL,
   [RowId] [uniqueidentifier] NOT NULL ROWGUIDCOL,
   [Total] AS ([Id]*(2)) PERSISTED NOT NULL,
   [ValidFrom] [datetime2] GENERATED ALWAYS AS ROW START HIDDEN NOT NULL,
   [ValidTo] [datetime2] GENERATED ALWAYS AS ROW END HIDDEN NOT NULL,
   PERIOD FOR SYSTEM_TIME ([ValidFrom], [ValidTo]),
   CONSTRAINT [PK_Orders] PRIMARY KEY CLUSTERED ([Id])
) 
WITH (
   SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[OrdersHistory], DATA_CONSISTENCY_CHECK = ON)
)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] SET (LOCK_ESCALATION = DISABLE)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] ENABLE CHANGE_TRACKING  WITH (TRACK_COLUMNS_UPDATED = OFF)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Files]') )
CREATE TABLE [dbo].[Files] (
   [Id] [int] NOT NULL,
   [Body] [varbinary] (max) FILESTREAM NULL,
   [RowId] [uniqueidentifier] NOT NULL ROWGUIDCOL
) ON [FG1] TEXTIMAGE_ON [TXT] FILESTREAM_ON [FS1] 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Person]') )
CREATE TABLE [dbo].[Person] (
   [Name] [int] NOT NULL
) AS NODE 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Knows]') )
CREATE TABLE [dbo].[Knows]
AS EDGE 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Archive]') )
CREATE TABLE [dbo].[Archive] (
   [Id] [int] NOT NULL
) 
WITH (
   REMOTE_DATA_ARCHIVE = ON (MIGRATION_STATE = OUTBOUND)
)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] SET (LOCK_ESCALATION = DISABLE)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] DISABLE CHANGE_TRACKING 
GO
IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]
            WHERE [name] = N'Orders' AND SCHEMA_NAME(schema_id) = N'dbo' AND
                 temporal_type = 2 )
   ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = OFF)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] [nvarchar] (50) COLLATE Latin1_General_CI_AS NOT NULL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [RowId] ADD ROWGUIDCOL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [RowId] DROP ROWGUIDCOL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD NOT FOR REPLICATION
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP NOT FOR REPLICATION
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD SPARSE
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP SPARSE
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP MASKED
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD MASKED WITH (FUNCTION='partial(1,"X",0)')
GO
exec sp_rename N'[dbo].[Orders].[Note]', N'Remark', N'COLUMN'
GO
ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[OrdersHistory]))
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Archive]') )
ALTER TABLE [dbo].[Archive] SET (REMOTE_DATA_ARCHIVE = ON (MIGRATION_STATE = OUTBOUND))
GO
-- ==== gsmScripter 2022
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
CREATE TABLE [dbo].[Orders] (
   [Id] [int] IDENTITY (1, 1) NOT FOR REPLICATION NOT NULL,
   [Name] [nvarchar] (50) COLLATE Latin1_General_CI_AS MASKED WITH (FUNCTION='partial(1,"X",0)') NOT NULL,
   [Note] [varchar] (max) SPARSE NULL,
   [RowId] [uniqueidentifier] NOT NULL ROWGUIDCOL,
   [Total] AS ([Id]*(2)) PERSISTED NOT NULL,
   [ValidFrom] [datetime2] GENERATED ALWAYS AS ROW START HIDDEN NOT NULL,
   [ValidTo] [datetime2] GENERATED ALWAYS AS ROW END HIDDEN NOT NULL,
   PERIOD FOR SYSTEM_TIME ([ValidFrom], [ValidTo]),
   CONSTRAINT [PK_Orders] PRIMARY KEY CLUSTERED ([Id])
) 
WITH (
   SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[OrdersHistory], DATA_CONSISTENCY_CHECK = ON)
)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] SET (LOCK_ESCALATION = DISABLE)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] ENABLE CHANGE_TRACKING  WITH (TRACK_COLUMNS_UPDATED = OFF)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Files]') )
CREATE TABLE [dbo].[Files] (
   [Id] [int] NOT NULL,
   [Body] [varbinary] (max) FILESTREAM NULL,
   [RowId] [uniqueidentifier] NOT NULL ROWGUIDCOL
) ON [FG1] TEXTIMAGE_ON [TXT] FILESTREAM_ON [FS1] 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Person]') )
CREATE TABLE [dbo].[Person] (
   [Name] [int] NOT NULL
) AS NODE 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Knows]') )
CREATE TABLE [dbo].[Knows]
AS EDGE 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Accounts]') )
CREATE TABLE [dbo].[Accounts] (
   [Id] [int] NOT NULL
) 
WITH (
   LEDGER = ON (APPEND_ONLY= ON, LEDGER_VIEW = [dbo].[Accounts_Ledger] (TRANSACTION_ID_COLUMN_NAME=[tx], SEQUENCE_NUMBER_COLUMN_NAME=[seq],
   OPERATION_TYPE_COLUMN_NAME=[op], OPERATION_TYPE_DESC_COLUMN_NAME=[op_desc]))
)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Archive]') )
CREATE TABLE [dbo].[Archive] (
   [Id] [int] NOT NULL
) 
WITH (
   REMOTE_DATA_ARCHIVE = ON (MIGRATION_STATE = OUTBOUND)
)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] SET (LOCK_ESCALATION = DISABLE)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] DISABLE CHANGE_TRACKING 
GO
IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]
            WHERE [name] = N'Orders' AND SCHEMA_NAME(schema_id) = N'dbo' AND
                 temporal_type = 2 )
   ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = OFF)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] [nvarchar] (50) COLLATE Latin1_General_CI_AS NOT NULL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [RowId] ADD ROWGUIDCOL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [RowId] DROP ROWGUIDCOL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD NOT FOR REPLICATION
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP NOT FOR REPLICATION
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD SPARSE
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP SPARSE
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP MASKED
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD MASKED WITH (FUNCTION='partial(1,"X",0)')
GO
exec sp_rename N'[dbo].[Orders].[Note]', N'Remark', N'COLUMN'
GO
ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[OrdersHistory]))
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Archive]') )
ALTER TABLE [dbo].[Archive] SET (REMOTE_DATA_ARCHIVE = ON (MIGRATION_STATE = OUTBOUND))
GO
-- ==== gsmScripter 2013
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
CREATE TABLE [dbo].[Orders] (
   [Id] [int] IDENTITY (1, 1) NOT FOR REPLICATION NOT NULL,
   [Name] [nvarchar] (50) COLLATE Latin1_General_CI_AS MASKED WITH (FUNCTION='partial(1,"X",0)') NOT NULL,
   [Note] [varchar] (max) SPARSE NULL,
   [RowId] [uniqueidentifier] NOT NULL ROWGUIDCOL,
   [Total] AS ([Id]*(2)) PERSISTED NOT NULL,
   [ValidFrom] [datetime2] GENERATED ALWAYS AS ROW START HIDDEN NOT NULL,
   [ValidTo] [datetime2] GENERATED ALWAYS AS ROW END HIDDEN NOT NULL,
   PERIOD FOR SYSTEM_TIME ([ValidFrom], [ValidTo]),
   CONSTRAINT [PK_Orders] PRIMARY KEY CLUSTERED ([Id])
) 
WITH (
   SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[OrdersHistory], DATA_CONSISTENCY_CHECK = ON)
)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] SET (LOCK_ESCALATION = DISABLE)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] ENABLE CHANGE_TRACKING  WITH (TRACK_COLUMNS_UPDATED = OFF)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Files]') )
CREATE TABLE [dbo].[Files] (
   [Id] [int] NOT NULL,
   [Body] [varbinary] (max) NULL,
   [RowId] [uniqueidentifier] NOT NULL ROWGUIDCOL
) ON [FG1] TEXTIMAGE_ON [TXT] 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Person]') )
CREATE TABLE [dbo].[Person] (
   [Name] [int] NOT NULL
) AS NODE 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Knows]') )
CREATE TABLE [dbo].[Knows]
AS EDGE 
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Archive]') )
CREATE TABLE [dbo].[Archive] (
   [Id] [int] NOT NULL
) 
WITH (
   REMOTE_DATA_ARCHIVE = ON (MIGRATION_STATE = OUTBOUND)
)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] SET (LOCK_ESCALATION = DISABLE)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders] DISABLE CHANGE_TRACKING 
GO
IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]
            WHERE [name] = N'Orders' AND SCHEMA_NAME(schema_id) = N'dbo' AND
                 temporal_type = 2 )
   ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = OFF)
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] [nvarchar] (50) COLLATE Latin1_General_CI_AS NOT NULL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [RowId] ADD ROWGUIDCOL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [RowId] DROP ROWGUIDCOL
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD NOT FOR REPLICATION
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP NOT FOR REPLICATION
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD SPARSE
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP SPARSE
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] DROP MASKED
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Orders]') )
ALTER TABLE [dbo].[Orders]
    ALTER COLUMN [Name] ADD MASKED WITH (FUNCTION='partial(1,"X",0)')
GO
exec sp_rename N'[dbo].[Orders].[Note]', N'Remark', N'COLUMN'
GO
ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[OrdersHistory]))
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Archive]') )
ALTER TABLE [dbo].[Archive] SET (REMOTE_DATA_ARCHIVE = ON (MIGRATION_STATE = OUTBOUND))
GO
