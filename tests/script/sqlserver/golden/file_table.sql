-- ==== gsmScripter 2012
ALTER DATABASE [Shop] 
  SET FILESTREAM( NON_TRANSACTED_ACCESS = READ_ONLY, 
                  DIRECTORY_NAME        = N'd''ir') 
  WITH ROLLBACK IMMEDIATE;
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Do]]cs]') )
CREATE TABLE [dbo].[Do]]cs] AS FILETABLE
ON [FG] 
FILESTREAM_ON [FS] 
WITH (
   FILETABLE_DIRECTORY = N'D''ocs',
   FILETABLE_COLLATE_FILENAME = Latin1_General_CI_AS,
DATA_COMPRESSION = PAGE)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[Do]]cs]') AND name = N'IX_Docs' )
CREATE NONCLUSTERED INDEX [IX_Docs] ON [dbo].[Do]]cs] ([name])
GO
-- ==== gsmScripter 2019
ALTER DATABASE [Shop] 
  SET FILESTREAM( NON_TRANSACTED_ACCESS = READ_ONLY, 
                  DIRECTORY_NAME        = N'd''ir') 
  WITH ROLLBACK IMMEDIATE;
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Do]]cs]') )
CREATE TABLE [dbo].[Do]]cs] AS FILETABLE
ON [FG] 
FILESTREAM_ON [FS] 
WITH (
   FILETABLE_DIRECTORY = N'D''ocs',
   FILETABLE_COLLATE_FILENAME = Latin1_General_CI_AS,
DATA_COMPRESSION = PAGE)
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[Do]]cs]') AND name = N'IX_Docs' )
CREATE NONCLUSTERED INDEX [IX_Docs] ON [dbo].[Do]]cs] ([name])
GO
-- ==== gsmScripter 2013
ALTER DATABASE [Shop] 
  SET FILESTREAM( NON_TRANSACTED_ACCESS = READ_ONLY, 
                  DIRECTORY_NAME        = N'd''ir') 
  WITH ROLLBACK IMMEDIATE;
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[Do]]cs]') )
CREATE TABLE [dbo].[Do]]cs] AS FILETABLE
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[Do]]cs]') AND name = N'IX_Docs' )
CREATE NONCLUSTERED INDEX [IX_Docs] ON [dbo].[Do]]cs] ([name])
GO
