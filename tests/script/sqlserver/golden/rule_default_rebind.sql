IF EXISTS ( SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N'[dbo].[t''1]') AND name = N'a' AND rule_object_id = OBJECT_ID(N'[dbo].[r1]') )
exec sp_unbindrule N'[dbo].[t''1].[a]'
GO
IF EXISTS ( SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N'[dbo].[t''1]') AND name = N'b' AND rule_object_id = OBJECT_ID(N'[dbo].[r1]') )
exec sp_unbindrule N'[dbo].[t''1].[b]'
GO
exec sp_unbindrule N'[dbo].[ty]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[r1]') )
DROP RULE [dbo].[r1]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r1' AND schema_id = SCHEMA_ID(N'dbo') )
exec sp_executesql N'CREATE RULE [dbo].[r1] AS @v > 0'
GO
exec sp_bindrule N'[dbo].[r1]', N'[dbo].[t''1].[a]'
GO
exec sp_bindrule N'[dbo].[r1]', N'[dbo].[ty]'
GO
IF EXISTS ( SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N'[dbo].[t''1]') AND name = N'a' AND default_object_id = OBJECT_ID(N'[dbo].[d1]') )
exec sp_unbindefault N'[dbo].[t''1].[a]'
GO
IF EXISTS ( SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N'[dbo].[t''1]') AND name = N'b' AND default_object_id = OBJECT_ID(N'[dbo].[d1]') )
exec sp_unbindefault N'[dbo].[t''1].[b]'
GO
exec sp_unbindefault N'[dbo].[ty]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[d1]') )
DROP DEFAULT [dbo].[d1]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'd1' AND schema_id = SCHEMA_ID(N'dbo') )
exec sp_executesql N'CREATE DEFAULT [dbo].[d1] AS 0'
GO
exec sp_bindefault N'[dbo].[d1]', N'[dbo].[t''1].[a]'
GO
exec sp_bindefault N'[dbo].[d1]', N'[dbo].[ty]'
GO
IF EXISTS ( SELECT 1 FROM syscolumns WHERE id = OBJECT_ID(N'[dbo].[t''1]') AND name = N'a' AND domain = OBJECT_ID(N'[dbo].[r1]') )
exec sp_unbindrule N'[dbo].[t''1].[a]'
GO
IF EXISTS ( SELECT 1 FROM syscolumns WHERE id = OBJECT_ID(N'[dbo].[t''1]') AND name = N'b' AND domain = OBJECT_ID(N'[dbo].[r1]') )
exec sp_unbindrule N'[dbo].[t''1].[b]'
GO
exec sp_unbindrule N'[dbo].[ty]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[r1]') )
DROP RULE [dbo].[r1]
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r1' AND schema_id = SCHEMA_ID(N'dbo') )
exec sp_executesql N'CREATE RULE [dbo].[r1] AS @v > 0'
GO
exec sp_bindrule N'[dbo].[r1]', N'[dbo].[t''1].[a]'
GO
exec sp_bindrule N'[dbo].[r1]', N'[dbo].[ty]'
GO
