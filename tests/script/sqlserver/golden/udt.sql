-- ==== gsmScripter 2000
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- [ttPost]
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
PRINT N'Unbinding Default for a]b.t''1'
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
PRINT N'Unbinding Rule for a]b.t''1'
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NULL
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- [ttPost]
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NULL
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NOT NULL
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NULL
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NOT NULL
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NULL
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NOT NULL
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmScripter 2005
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- [ttPost]
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
PRINT N'Unbinding Default for a]b.t''1'
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
PRINT N'Unbinding Rule for a]b.t''1'
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NULL
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- [ttPost]
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NULL
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NOT NULL
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NULL
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NOT NULL
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NULL
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NOT NULL
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmScripter 2008
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- [ttPost]
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
PRINT N'Unbinding Default for a]b.t''1'
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
PRINT N'Unbinding Rule for a]b.t''1'
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NULL
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- [ttPost]
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NULL
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NOT NULL
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NULL
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NOT NULL
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NULL
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NOT NULL
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmScripter 2016
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- [ttPost]
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
PRINT N'Unbinding Default for a]b.t''1'
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
PRINT N'Unbinding Rule for a]b.t''1'
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NULL
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- [ttPost]
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NULL
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NOT NULL
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NULL
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NOT NULL
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NULL
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
) WITH (MEMORY_OPTIMIZED = ON)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NOT NULL
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmScripter 2019
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- [ttPost]
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
PRINT N'Unbinding Default for a]b.t''1'
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
PRINT N'Unbinding Rule for a]b.t''1'
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NULL
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- [ttPost]
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NULL
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NOT NULL
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NULL
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NOT NULL
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NULL
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
) WITH (MEMORY_OPTIMIZED = ON)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NOT NULL
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmScripter 2006
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NULL
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NULL
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NOT NULL
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NULL
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NOT NULL
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NULL
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NOT NULL
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmScripter 2013
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NULL
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
IF TYPE_ID(N'[a]]b].[t''1]') IS NOT NULL
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NULL
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
IF TYPE_ID(N'[dbo].[m"1]') IS NOT NULL
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NULL
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
IF TYPE_ID(N'[a]]b].[clr''1]') IS NOT NULL
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NULL
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
IF TYPE_ID(N'[a]]b].[tt"1]') IS NOT NULL
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmDisplay 2000
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmDisplay 2005
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmDisplay 2008
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmDisplay 2016
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
) WITH (MEMORY_OPTIMIZED = ON)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmDisplay 2019
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
) WITH (MEMORY_OPTIMIZED = ON)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmDisplay 2006
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmDisplay 2013
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmCompare 2000
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmCompare 2005
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmCompare 2008
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmCompare 2016
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
) WITH (MEMORY_OPTIMIZED = ON)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmCompare 2019
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
-- Legacy Defaults and Rules
PRINT N'Creating Legacy default binding a]b.d''1'
GO
exec sp_bindefault N'[a]]b].[d''1]', N'[t''1]', futureonly
GO
PRINT N'Creating Legacy rule binding dbo.r"1'
GO
exec sp_bindrule N'[dbo].[r"1]', N'[t''1]', futureonly
GO
exec sp_unbindefault N'[a]]b].[t''1]', futureonly
GO
exec sp_unbindrule N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
-- Legacy Defaults and Rules
exec sp_bindefault N'[a]]b].[d''1]', N'[a]]b].[t''1]', futureonly
GO
exec sp_bindrule N'[dbo].[r"1]', N'[a]]b].[t''1]', futureonly
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
) WITH (MEMORY_OPTIMIZED = ON)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmCompare 2006
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
-- ==== gsmCompare 2013
-- User Defined Type
exec sp_addtype N't''1', 'varchar(20)', 'NOT NULL', N'a]b'
GO
PRINT N'Dropping User Defined Type t''1'
GO
exec sp_droptype N't''1'
GO
-- User Defined Type
PRINT N'Creating a]b.t''1 User Defined Type'
GO
CREATE TYPE [a]]b].[t'1] FROM [varchar](20) NOT NULL
GO
-- Alter Authorization
PRINT N'Alter a]b.t''1 Type Authorization'
GO
ALTER AUTHORIZATION ON type::[a]]b].[t'1] TO [p]]1]
GO
PRINT N'Dropping User Defined Type a]b.t''1'
GO
DROP TYPE [a]]b].[t'1]
GO
-- User Defined Type
PRINT N'Creating dbo.m"1 User Defined Type'
GO
CREATE TYPE [dbo].[m"1] FROM [nvarchar](max) NULL
GO
PRINT N'Dropping User Defined Type dbo.m"1'
GO
DROP TYPE [dbo].[m"1]
GO
-- User Defined CLR Type
PRINT N'Creating a]b.clr''1 CLR Type'
GO
CREATE TYPE [a]]b].[clr'1]
EXTERNAL NAME [asm]]1].[N.C'1]
GO
PRINT N'Dropping User Defined Type a]b.clr''1'
GO
DROP TYPE [a]]b].[clr'1]
GO
-- User Defined Type
PRINT N'Creating a]b.tt"1 Table Type'
GO
CREATE TYPE [a]]b].[tt"1] AS TABLE (
   [c'1] [int] NOT NULL
)
GO
PRINT N'Dropping User Defined Type a]b.tt"1'
GO
DROP TYPE [a]]b].[tt"1]
GO
