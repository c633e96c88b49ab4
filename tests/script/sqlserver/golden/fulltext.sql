-- ==== gsmScripter 2000
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
exec sp_executesql N'CREATE FULLTEXT INDEX ON [a]]b].[a''b] (
   [doc''1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat''1]
WITH CHANGE_TRACKING AUTO '
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmScripter 2005
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
exec sp_executesql N'CREATE FULLTEXT INDEX ON [a]]b].[a''b] (
   [doc''1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat''1]
WITH CHANGE_TRACKING AUTO '
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmScripter 2008
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
exec sp_executesql N'CREATE FULLTEXT INDEX ON [a]]b].[a''b] (
   [doc''1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat''1]
WITH (CHANGE_TRACKING AUTO, STOPLIST = [stop''1]) '
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmScripter 2016
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
exec sp_executesql N'CREATE FULLTEXT INDEX ON [a]]b].[a''b] (
   [doc''1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat''1]
WITH (CHANGE_TRACKING AUTO, STOPLIST = [stop''1], SEARCH PROPERTY LIST = [spl]]1]) '
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmScripter 2019
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
exec sp_executesql N'CREATE FULLTEXT INDEX ON [a]]b].[a''b] (
   [doc''1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat''1]
WITH (CHANGE_TRACKING AUTO, STOPLIST = [stop''1], SEARCH PROPERTY LIST = [spl]]1]) '
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmScripter 2006
PRINT N'Dropping FullText Index a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmScripter 2013
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
exec sp_executesql N'CREATE FULLTEXT INDEX ON [a]]b].[a''b] (
   [doc''1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat''1]
WITH (CHANGE_TRACKING AUTO, STOPLIST = [stop''1], SEARCH PROPERTY LIST = [spl]]1]) '
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmDisplay 2000
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmDisplay 2005
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmDisplay 2008
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO, STOPLIST = [stop'1] 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmDisplay 2016
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO, STOPLIST = [stop'1] 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmDisplay 2019
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO, STOPLIST = [stop'1] 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmDisplay 2006
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmDisplay 2013
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO, STOPLIST = [stop'1] 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmCompare 2000
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmCompare 2005
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmCompare 2008
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO, STOPLIST = [stop'1] 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmCompare 2016
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO, STOPLIST = [stop'1] 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmCompare 2019
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO, STOPLIST = [stop'1] 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmCompare 2006
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
-- ==== gsmCompare 2013
-- [ttTranPost]
-- Full Text Indexes
PRINT N'Creating a]b.a''b Full Text Index'
GO
CREATE FULLTEXT INDEX ON [a]]b].[a'b] (
   [doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS, 
   [t"2] LANGUAGE 1033
)
KEY INDEX [PK]]1]
       ON [cat'1]
WITH CHANGE_TRACKING AUTO, STOPLIST = [stop'1] 
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
-- [ttTranPost]
PRINT N'Changing FullText Index on a]b.a''b'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DISABLE
GO
PRINT N'Stopping FullText Index a]b.a''b Search List'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] SET SEARCH PROPERTY LIST OFF
GO
PRINT N'Dropping FullText Index a]b.a''b'
GO
DROP FULLTEXT INDEX ON [a]]b].[a'b]
GO
PRINT N'Creating FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b]
   ADD ([doc'1] TYPE COLUMN [ext]]1] LANGUAGE 1033 STATISTICAL_SEMANTICS)
GO
PRINT N'Dropping FullText Index Column doc''1'
GO
ALTER FULLTEXT INDEX ON [a]]b].[a'b] DROP ([doc'1])
GO
-- Full Text Indexes
PRINT N'Creating Full Text Index a]b.o''1'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'CREATE', N'cat''1', N'PK''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'ADD', 1033, N'ext''1'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'ADD', 1033
GO
PRINT N'Dropping FullText Index [a]]b].[o''1]'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N'doc''1', 'DROP'
GO
exec sp_fulltext_column N'[a]]b].[o''1]', N't]2', 'DROP'
GO
exec sp_fulltext_table N'[a]]b].[o''1]', 'DROP'
GO
