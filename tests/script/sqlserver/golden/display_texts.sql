-- ==== gsmDisplay hmNone
-- table
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL CONSTRAINT [DF_a'b] DEFAULT (N'it''s')
) 
GO
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
ALTER TABLE [a]]b].[a'b] ADD CONSTRAINT [FK_a'b] FOREIGN KEY ([i]]d]) REFERENCES [a]]b].[p'1] ([id])
GO
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
exec sp_addextendedproperty N'MS_Description', N'the table''s text', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay hmNone
-- view
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmDisplay hmNone
-- procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
GO
-- ==== gsmDisplay hmNone
-- function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmDisplay hmNone
-- trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmDisplay hmNone
-- type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmDisplay hmNone
-- view as object
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmDisplay hmAsComment
-- table
-- Table Structure
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL CONSTRAINT [DF_a'b] DEFAULT (N'it''s')
) 
GO
-- Primary Key and Indexes
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
-- Foreign Keys
ALTER TABLE [a]]b].[a'b] ADD CONSTRAINT [FK_a'b] FOREIGN KEY ([i]]d]) REFERENCES [a]]b].[p'1] ([id])
GO
-- Triggers
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- Extended Properties
exec sp_addextendedproperty N'MS_Description', N'the table''s text', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay hmAsComment
-- view
-- View
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
-- Extended Properties
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
-- Permissions
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmDisplay hmAsComment
-- procedure
-- Procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
GO
-- ==== gsmDisplay hmAsComment
-- function
-- Function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmDisplay hmAsComment
-- trigger
-- Trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmDisplay hmAsComment
-- type
-- User Defined Type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmDisplay hmAsComment
-- view as object
-- View
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
-- Extended Properties
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
-- Permissions
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmDisplay hmAsPrint
-- table
PRINT N'Creating a]b.a''b table'
GO
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL CONSTRAINT [DF_a'b] DEFAULT (N'it''s')
) 
GO
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
PRINT N'Creating FK_a''b Foreign Key'
GO
ALTER TABLE [a]]b].[a'b] ADD CONSTRAINT [FK_a'b] FOREIGN KEY ([i]]d]) REFERENCES [a]]b].[p'1] ([id])
GO
PRINT N'Creating Trigger for a]b.t''r'
GO
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'MS_Description', N'the table''s text', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay hmAsPrint
-- view
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmDisplay hmAsPrint
-- procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
GO
-- ==== gsmDisplay hmAsPrint
-- function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmDisplay hmAsPrint
-- trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmDisplay hmAsPrint
-- type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmDisplay hmAsPrint
-- view as object
PRINT N'Creating a]b.v"1 View'
GO
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmCompare hmNone
-- table
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL DEFAULT (N'it''s')
) 
GO
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
ALTER TABLE [a]]b].[a'b] ADD CONSTRAINT [FK_a'b] FOREIGN KEY ([i]]d]) REFERENCES [a]]b].[p'1] ([id])
GO
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
exec sp_addextendedproperty N'MS_Description', N'the table''s text', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare hmNone
-- view
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmCompare hmNone
-- procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
-- ==== gsmCompare hmNone
-- function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmCompare hmNone
-- trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmCompare hmNone
-- type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmCompare hmNone
-- view as object
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
-- ==== gsmCompare hmAsComment
-- table
-- Table Structure
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL DEFAULT (N'it''s')
) 
GO
-- Primary Key and Indexes
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
-- Foreign Keys
ALTER TABLE [a]]b].[a'b] ADD CONSTRAINT [FK_a'b] FOREIGN KEY ([i]]d]) REFERENCES [a]]b].[p'1] ([id])
GO
-- Triggers
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- Extended Properties
exec sp_addextendedproperty N'MS_Description', N'the table''s text', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare hmAsComment
-- view
-- View
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
-- Extended Properties
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
-- Permissions
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmCompare hmAsComment
-- procedure
-- Procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
-- ==== gsmCompare hmAsComment
-- function
-- Function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmCompare hmAsComment
-- trigger
-- Trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmCompare hmAsComment
-- type
-- User Defined Type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmCompare hmAsComment
-- view as object
-- View
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
-- Extended Properties
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
-- Permissions
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmCompare hmAsPrint
-- table
PRINT N'Creating a]b.a''b table'
GO
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL DEFAULT (N'it''s')
) 
GO
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
PRINT N'Creating FK_a''b Foreign Key'
GO
ALTER TABLE [a]]b].[a'b] ADD CONSTRAINT [FK_a'b] FOREIGN KEY ([i]]d]) REFERENCES [a]]b].[p'1] ([id])
GO
PRINT N'Creating Trigger for a]b.t''r'
GO
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'MS_Description', N'the table''s text', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare hmAsPrint
-- view
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
exec sp_addextendedproperty N'MS_Description', N'view', N'Schema', N'a]b', 'VIEW', N'v"1'
GO
GRANT SELECT ON [a]]b].[v"1] TO [u'1]
GO
-- ==== gsmCompare hmAsPrint
-- procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
-- ==== gsmCompare hmAsPrint
-- function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmCompare hmAsPrint
-- trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmCompare hmAsPrint
-- type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmCompare hmAsPrint
-- view as object
PRINT N'Creating a]b.v"1 View'
GO
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
-- ==== gsmScripter hmNone
-- table
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL CONSTRAINT [DF_a'b] DEFAULT (N'it''s')
) 
GO
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
-- ==== gsmScripter hmNone
-- view
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
-- ==== gsmScripter hmNone
-- procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
GO
-- ==== gsmScripter hmNone
-- function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmScripter hmNone
-- trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmScripter hmNone
-- type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmScripter hmNone
-- view as object
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
-- ==== gsmScripter hmAsComment
-- table
-- Table Structure
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL CONSTRAINT [DF_a'b] DEFAULT (N'it''s')
) 
GO
-- Primary Key and Indexes
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
-- ==== gsmScripter hmAsComment
-- view
-- View
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
-- ==== gsmScripter hmAsComment
-- procedure
-- Procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
GO
-- ==== gsmScripter hmAsComment
-- function
-- Function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmScripter hmAsComment
-- trigger
-- Trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmScripter hmAsComment
-- type
-- User Defined Type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmScripter hmAsComment
-- view as object
-- View
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
-- ==== gsmScripter hmAsPrint
-- table
PRINT N'Creating a]b.a''b table'
GO
CREATE TABLE [a]]b].[a'b] (
   [i]]d] [int] NOT NULL,
   [a"b] [nvarchar] (50) COLLATE Latin1_General_CI_AS NULL CONSTRAINT [DF_a'b] DEFAULT (N'it''s')
) 
GO
CREATE NONCLUSTERED INDEX [IX_a]]b] ON [a]]b].[a'b] ([a"b])
GO
-- ==== gsmScripter hmAsPrint
-- view
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
-- ==== gsmScripter hmAsPrint
-- procedure
CREATE PROCEDURE [a]]b].[p"r] AS SELECT 'it''s'
GO
-- ==== gsmScripter hmAsPrint
-- function
CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmScripter hmAsPrint
-- trigger
CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON
GO
-- ==== gsmScripter hmAsPrint
-- type
CREATE TYPE [a]]b].[ty'pe] FROM [nvarchar](10) NULL
GO
-- ==== gsmScripter hmAsPrint
-- view as object
PRINT N'Creating a]b.v"1 View'
GO
CREATE VIEW [a]]b].[v"1] AS SELECT [i]]d] FROM [a]]b].[a'b]
GO
-- ==== data type
[nvarchar] (50)
-- ==== compare info
COLLATE Latin1_General_CI_AS
-- ==== select
SELECT
   [i]]d],
   [a"b]
FROM [a]]b].[a'b]

-- ==== select column
   [i]]d]
-- ==== raw select column
   [i]]d] 
-- ==== index compare info
   INDEX [IX_a]]b] NONCLUSTERED ([a"b]) 
-- ==== foreign key compare info
ALTER TABLE [a]]b].[a'b] ADD CONSTRAINT [FK_a'b] FOREIGN KEY ([i]]d]) REFERENCES [a]]b].[p'1] ([id])
-- ==== comment
the table's text

