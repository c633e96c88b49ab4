-- ==== gsmScripter 2008
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'PK_T' )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id]) WITH (FILLFACTOR = 90)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'UQ_T' )
CREATE UNIQUE NONCLUSTERED INDEX [UQ_T] ON [dbo].[T] ([Name]) WITH (IGNORE_DUP_KEY = ON)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'IX_T' )
CREATE NONCLUSTERED INDEX [IX_T] ON [dbo].[T] ([Name]) INCLUDE ([Id]) WHERE ([Id]>(0)) WITH (FILLFACTOR = 70, PAD_INDEX = ON, STATISTICS_NORECOMPUTE = ON, ALLOW_PAGE_LOCKS = OFF, DATA_COMPRESSION = PAGE)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'IX_Off' )
CREATE NONCLUSTERED INDEX [IX_Off] ON [dbo].[T] ([Id])
GO
ALTER INDEX [IX_Off] ON [dbo].[T] DISABLE
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'ST_T' )
CREATE STATISTICS [ST_T] ON [dbo].[T] ([Id], [Name]) WITH NORECOMPUTE
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'PX_T' )
CREATE PRIMARY XML INDEX [PX_T] ON [dbo].[T] ([Doc])
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SX_T' )
CREATE XML INDEX [SX_T] ON [dbo].[T] ([Doc]) USING XML INDEX [PX_T] FOR PATH
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SP_Shape' )
CREATE SPATIAL INDEX [SP_Shape] ON [dbo].[T] ([Shape])
USING GEOMETRY_GRID WITH (BOUNDING_BOX = (xmin=0,ymin=0,xmax=100.50,ymax=100), CELLS_PER_OBJECT = 16)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SP_Place' )
CREATE SPATIAL INDEX [SP_Place] ON [dbo].[T] ([Place])
USING GEOGRAPHY_GRID WITH (GRIDS = (LOW, LOW, HIGH, HIGH))
GO
-- ColumnStore is not supported on target platform and cannot be deployed to target
GO
-- ColumnStore is not supported on target platform and cannot be deployed to target
GO
-- ==== gsmScripter 2016
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'PK_T' )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id]) WITH (FILLFACTOR = 90)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'UQ_T' )
CREATE UNIQUE NONCLUSTERED INDEX [UQ_T] ON [dbo].[T] ([Name]) WITH (IGNORE_DUP_KEY = ON)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'IX_T' )
CREATE NONCLUSTERED INDEX [IX_T] ON [dbo].[T] ([Name]) INCLUDE ([Id]) WHERE ([Id]>(0)) WITH (FILLFACTOR = 70, PAD_INDEX = ON, STATISTICS_NORECOMPUTE = ON, ALLOW_PAGE_LOCKS = OFF, DATA_COMPRESSION = PAGE)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'IX_Off' )
CREATE NONCLUSTERED INDEX [IX_Off] ON [dbo].[T] ([Id])
GO
ALTER INDEX [IX_Off] ON [dbo].[T] DISABLE
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'ST_T' )
CREATE STATISTICS [ST_T] ON [dbo].[T] ([Id], [Name]) WITH NORECOMPUTE
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'PX_T' )
CREATE PRIMARY XML INDEX [PX_T] ON [dbo].[T] ([Doc])
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SX_T' )
CREATE XML INDEX [SX_T] ON [dbo].[T] ([Doc]) USING XML INDEX [PX_T] FOR PATH
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SP_Shape' )
CREATE SPATIAL INDEX [SP_Shape] ON [dbo].[T] ([Shape])
USING GEOMETRY_GRID WITH (BOUNDING_BOX = (xmin=0,ymin=0,xmax=100.50,ymax=100), CELLS_PER_OBJECT = 16)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SP_Place' )
CREATE SPATIAL INDEX [SP_Place] ON [dbo].[T] ([Place])
USING GEOGRAPHY_GRID WITH (GRIDS = (LOW, LOW, HIGH, HIGH))
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'CS_T' )
CREATE NONCLUSTERED COLUMNSTORE INDEX [CS_T] ON [dbo].[T] ([Id], [Name])
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'CCS_T' )
CREATE CLUSTERED COLUMNSTORE INDEX [CCS_T] ON [dbo].[T]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[M]') )
CREATE TABLE [dbo].[M] (
   [Id] [int] NOT NULL,
   [Code] [int] NOT NULL,
   CONSTRAINT [PK_M] PRIMARY KEY NONCLUSTERED HASH ([Id]) WITH (BUCKET_COUNT = 1024),
   INDEX [IX_M] NONCLUSTERED ([Code])
) 
WITH (
   MEMORY_OPTIMIZED = ON, DURABILITY = SCHEMA_AND_DATA
)
GO
-- ==== gsmScripter 2025
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'PK_T' )
ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id]) WITH (FILLFACTOR = 90)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'UQ_T' )
CREATE UNIQUE NONCLUSTERED INDEX [UQ_T] ON [dbo].[T] ([Name]) WITH (IGNORE_DUP_KEY = ON)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'IX_T' )
CREATE NONCLUSTERED INDEX [IX_T] ON [dbo].[T] ([Name]) INCLUDE ([Id]) WHERE ([Id]>(0)) WITH (FILLFACTOR = 70, PAD_INDEX = ON, STATISTICS_NORECOMPUTE = ON, ALLOW_PAGE_LOCKS = OFF, DATA_COMPRESSION = PAGE)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'IX_Off' )
CREATE NONCLUSTERED INDEX [IX_Off] ON [dbo].[T] ([Id])
GO
ALTER INDEX [IX_Off] ON [dbo].[T] DISABLE
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'ST_T' )
CREATE STATISTICS [ST_T] ON [dbo].[T] ([Id], [Name]) WITH NORECOMPUTE
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'PX_T' )
CREATE PRIMARY XML INDEX [PX_T] ON [dbo].[T] ([Doc])
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SX_T' )
CREATE XML INDEX [SX_T] ON [dbo].[T] ([Doc]) USING XML INDEX [PX_T] FOR PATH
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SP_Shape' )
CREATE SPATIAL INDEX [SP_Shape] ON [dbo].[T] ([Shape])
USING GEOMETRY_GRID WITH (BOUNDING_BOX = (xmin=0,ymin=0,xmax=100.50,ymax=100), CELLS_PER_OBJECT = 16)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'SP_Place' )
CREATE SPATIAL INDEX [SP_Place] ON [dbo].[T] ([Place])
USING GEOGRAPHY_GRID WITH (GRIDS = (LOW, LOW, HIGH, HIGH))
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'CS_T' )
CREATE NONCLUSTERED COLUMNSTORE INDEX [CS_T] ON [dbo].[T] ([Id], [Name])
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'CCS_T' )
CREATE CLUSTERED COLUMNSTORE INDEX [CCS_T] ON [dbo].[T]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND name = N'JX_T' )
CREATE JSON INDEX [JX_T] ON [dbo].[T] ([Name]) FOR ('$.name')
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[M]') )
CREATE TABLE [dbo].[M] (
   [Id] [int] NOT NULL,
   [Code] [int] NOT NULL,
   CONSTRAINT [PK_M] PRIMARY KEY NONCLUSTERED HASH ([Id]) WITH (BUCKET_COUNT = 1024),
   INDEX [IX_M] NONCLUSTERED ([Code])
) 
WITH (
   MEMORY_OPTIMIZED = ON, DURABILITY = SCHEMA_AND_DATA
)
GO
