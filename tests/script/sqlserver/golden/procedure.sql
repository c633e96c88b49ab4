-- ==== gsmScripter 2000
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'ALTER PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[n"1]') )
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
-- ==== gsmScripter 2005
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'ALTER PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[n"1]') )
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
-- ==== gsmScripter 2008
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'ALTER PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[n"1]') )
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
-- ==== gsmScripter 2016
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- stops the transaction
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'ALTER PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[n"1]') )
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
-- ==== gsmScripter 2019
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- stops the transaction
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'ALTER PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[n"1]') )
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
-- ==== gsmScripter 2006
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'ALTER PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[n"1]') )
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
-- ==== gsmScripter 2013
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[p''1]') )
exec sp_executesql N'ALTER PROCEDURE [a]]b].[p''1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N''us_english'') SELECT ''x''''y'' END'
GO
SET ANSI_NULLS ON
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[n"1]') )
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[clr''1]') )
exec sp_executesql N'CREATE PROCEDURE [a]]b].[clr''1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N''owner''
AS
EXTERNAL NAME [asm]]1].[C].[M''1]'
GO
-- ==== gsmDisplay 2000
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
-- ==== gsmDisplay 2005
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
-- ==== gsmDisplay 2008
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
-- ==== gsmDisplay 2016
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- stops the transaction
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
-- ==== gsmDisplay 2019
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- stops the transaction
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
-- ==== gsmDisplay 2006
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
-- ==== gsmDisplay 2013
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
SET ANSI_NULLS OFF
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
SET ANSI_NULLS OFF
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
CREATE PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
GO
-- ==== gsmCompare 2000
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
-- ==== gsmCompare 2005
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
-- ==== gsmCompare 2008
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
-- ==== gsmCompare 2016
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
-- stops the transaction
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
-- ==== gsmCompare 2019
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
-- stops the transaction
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
-- ==== gsmCompare 2006
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
-- ==== gsmCompare 2013
-- Procedure
PRINT N'Creating a]b.p''1 procedure'
GO
CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
PRINT N'Dropping Procedure [a]]b].[p''1]'
GO
DROP PROCEDURE [a]]b].[p'1]
GO
PRINT N'Altering Procedure a]b.p''1'
GO
ALTER PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 'x''y' END
GO
-- Procedure
PRINT N'Creating dbo.n"1 procedure'
GO
CREATE PROCEDURE dbo.[n"1];1 AS SELECT 1
PRINT N'Dropping Procedure [dbo].[n"1]'
GO
DROP PROCEDURE [dbo].[n"1]
GO
PRINT N'Altering Procedure dbo.n"1'
GO
ALTER PROCEDURE dbo.[n"1];1 AS SELECT 1
GO
ALTER PROCEDURE dbo.[n"1];2 AS SELECT 'two'
GO
-- CLR Procedure
PRINT N'Creating a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
PRINT N'Dropping Procedure [a]]b].[clr''1]'
GO
DROP PROCEDURE [a]]b].[clr'1]
GO
-- CLR Procedure
PRINT N'Altering a]b.clr''1 CLR Procedure'
GO
CREATE PROCEDURE [a]]b].[clr'1] 
   @in [int],
   @out [varchar](10) OUTPUT
WITH EXECUTE AS N'owner'
AS
EXTERNAL NAME [asm]]1].[C].[M'1]
