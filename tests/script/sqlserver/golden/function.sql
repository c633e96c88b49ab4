-- ==== gsmScripter 2000
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Dropping Function a]b.f''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N''a''''b'', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm''1].[N.C]]1].[M]'
GO
PRINT N'Dropping Function a]b.c"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[t''1] (
   @a#1 [nvarchar](max),
   @b [int])
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]'
GO
PRINT N'Dropping Function a]b.t''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
exec sp_executesql N'CREATE AGGREGATE [a]]b].[agg''1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]'
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'ALTER FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2005
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Dropping Function a]b.f''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N''a''''b'', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm''1].[N.C]]1].[M]'
GO
PRINT N'Dropping Function a]b.c"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[t''1] (
   @a#1 [nvarchar](max),
   @b [int])
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]'
GO
PRINT N'Dropping Function a]b.t''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
exec sp_executesql N'CREATE AGGREGATE [a]]b].[agg''1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]'
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'ALTER FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2008
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Dropping Function a]b.f''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N''a''''b'', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm''1].[N.C]]1].[M]'
GO
PRINT N'Dropping Function a]b.c"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[t''1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]'
GO
PRINT N'Dropping Function a]b.t''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
exec sp_executesql N'CREATE AGGREGATE [a]]b].[agg''1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]'
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'ALTER FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2016
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Dropping Function a]b.f''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N''a''''b'', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm''1].[N.C]]1].[M]'
GO
PRINT N'Dropping Function a]b.c"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[t''1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]'
GO
PRINT N'Dropping Function a]b.t''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
exec sp_executesql N'CREATE AGGREGATE [a]]b].[agg''1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]'
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'ALTER FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2019
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Dropping Function a]b.f''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N''a''''b'', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm''1].[N.C]]1].[M]'
GO
PRINT N'Dropping Function a]b.c"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[t''1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]'
GO
PRINT N'Dropping Function a]b.t''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
exec sp_executesql N'CREATE AGGREGATE [a]]b].[agg''1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]'
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'ALTER FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2006
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Dropping Function a]b.f''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N''a''''b'', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm''1].[N.C]]1].[M]'
GO
PRINT N'Dropping Function a]b.c"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[t''1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]'
GO
PRINT N'Dropping Function a]b.t''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
exec sp_executesql N'CREATE AGGREGATE [a]]b].[agg''1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]'
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'ALTER FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2013
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Dropping Function a]b.f''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N''a''''b'', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm''1].[N.C]]1].[M]'
GO
PRINT N'Dropping Function a]b.c"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[c"1]') )
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
exec sp_executesql N'CREATE FUNCTION [a]]b].[t''1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]'
GO
PRINT N'Dropping Function a]b.t''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[t''1]') )
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
exec sp_executesql N'CREATE AGGREGATE [a]]b].[agg''1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]'
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[agg''1]') )
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[f''1]') )
exec sp_executesql N'ALTER FUNCTION [a]]b].[f''1] () RETURNS int AS BEGIN RETURN 1 END'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmDisplay 2000
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
GO
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int])
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
GO
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- ==== gsmDisplay 2005
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
GO
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int])
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
GO
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Altering a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
-- ==== gsmDisplay 2008
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
GO
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
GO
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Altering a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
-- ==== gsmDisplay 2016
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
GO
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
GO
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Altering a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
-- ==== gsmDisplay 2019
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
GO
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
GO
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Altering a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
-- ==== gsmDisplay 2006
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
GO
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
GO
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmDisplay 2013
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
SET QUOTED_IDENTIFIER OFF
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Creating a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
GO
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
GO
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
GO
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
SET QUOTED_IDENTIFIER OFF
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- Alter Authorization
PRINT N'Altering a]b.f''1 Authorization'
GO
ALTER AUTHORIZATION ON Object::[a]]b].[f'1] TO [p"1] 
GO
-- ==== gsmCompare 2000
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int])
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- ==== gsmCompare 2005
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int])
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- ==== gsmCompare 2008
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- ==== gsmCompare 2016
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- ==== gsmCompare 2019
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
-- ==== gsmCompare 2006
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- ==== gsmCompare 2013
-- Function
PRINT N'Creating a]b.f''1 Function'
GO
CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Creating Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
PRINT N'Dropping Function a]b.f''1'
GO
DROP FUNCTION [a]]b].[f'1]
GO
-- User Defined CLR Scalar Function
PRINT N'Creating a]b.c"1 CLR Scalar Type'
GO
CREATE FUNCTION [a]]b].[c"1] ()
   RETURNS [int]
WITH EXECUTE AS N'a''b', RETURNS NULL ON NULL INPUT
AS
EXTERNAL NAME [asm'1].[N.C]]1].[M]
PRINT N'Dropping Function a]b.c"1'
GO
DROP FUNCTION [a]]b].[c"1]
GO
-- User Defined CLR Table Function
PRINT N'Creating a]b.t''1 function'
GO
CREATE FUNCTION [a]]b].[t'1] (
   @a#1 [nvarchar](max),
   @b [int] READONLY)
RETURNS TABLE (
   [c]]1] [int] NOT NULL
)
WITH EXECUTE AS CALLER
AS
EXTERNAL NAME [asm].[C].[M]
PRINT N'Dropping Function a]b.t''1'
GO
DROP FUNCTION [a]]b].[t'1]
GO
-- User Defined Aggregate
PRINT N'Creating a]b.agg''1 Aggregate'
GO
CREATE AGGREGATE [a]]b].[agg'1] (
   @v [int])
   RETURNS [int]
EXTERNAL NAME [asm].[Agg]
PRINT N'Drop Aggregate a]b.agg''1'
GO
DROP AGGREGATE [a]]b].[agg'1]
GO
PRINT N'Altering Function a]b.f''1'
GO
ALTER FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END
GO
-- Permissions
PRINT N'Altering Permissions'
GO
GRANT EXECUTE ON [a]]b].[f'1] TO [u]]1]
GO
