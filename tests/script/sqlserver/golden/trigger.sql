-- ==== gsmScripter 2000
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr''2] ON [a]]b].[a''b] INSTEAD OF DELETE AS SELECT 1'
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
exec sp_executesql N'CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N''a''''b''
AFTER INSERT
AS
EXTERNAL NAME [asm''1].[N.C]]x].[M]'
GO
PRINT N'Drop Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'
ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2005
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr''2] ON [a]]b].[a''b] INSTEAD OF DELETE AS SELECT 1'
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
exec sp_executesql N'CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N''a''''b''
AFTER INSERT
AS
EXTERNAL NAME [asm''1].[N.C]]x].[M]'
GO
PRINT N'Drop Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'
ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2008
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr''2] ON [a]]b].[a''b] INSTEAD OF DELETE AS SELECT 1'
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
exec sp_executesql N'CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N''a''''b''
AFTER INSERT
AS
EXTERNAL NAME [asm''1].[N.C]]x].[M]'
GO
PRINT N'Drop Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'
ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2016
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr''2] ON [a]]b].[a''b] INSTEAD OF DELETE AS SELECT 1'
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
exec sp_executesql N'CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N''a''''b''
AFTER INSERT
AS
EXTERNAL NAME [asm''1].[N.C]]x].[M]'
GO
PRINT N'Drop Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'
ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2019
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr''2] ON [a]]b].[a''b] INSTEAD OF DELETE AS SELECT 1'
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
exec sp_executesql N'CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N''a''''b''
AFTER INSERT
AS
EXTERNAL NAME [asm''1].[N.C]]x].[M]'
GO
PRINT N'Drop Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'
ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2006
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr''2] ON [a]]b].[a''b] INSTEAD OF DELETE AS SELECT 1'
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
exec sp_executesql N'CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N''a''''b''
AFTER INSERT
AS
EXTERNAL NAME [asm''1].[N.C]]x].[M]'
GO
PRINT N'Drop Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'
ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmScripter 2013
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
exec sp_executesql N'CREATE TRIGGER [a]]b].[tr''2] ON [a]]b].[a''b] INSTEAD OF DELETE AS SELECT 1'
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr''2]') )
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
exec sp_executesql N'CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N''a''''b''
AFTER INSERT
AS
EXTERNAL NAME [asm''1].[N.C]]x].[M]'
GO
PRINT N'Drop Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N'ddl]3' )
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO
IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[tr"1]') )
exec sp_executesql N'
ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a''b] AFTER INSERT, UPDATE AS
  PRINT ''it''''s'''
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'MS_Description',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
SET QUOTED_IDENTIFIER ON
GO
-- ==== gsmDisplay 2000
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
GO
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmDisplay 2005
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
GO
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmDisplay 2008
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
GO
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmDisplay 2016
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
GO
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmDisplay 2019
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
GO
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmDisplay 2006
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
GO
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- ==== gsmDisplay 2013
SET QUOTED_IDENTIFIER OFF
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
GO
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO
SET QUOTED_IDENTIFIER OFF
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Disable Trigger a]b.tr"1'
GO
DISABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'INSERT'  
GO
PRINT N'Set Trigger Order to first for a]b.tr"1'
GO
EXEC sp_settriggerorder @triggername = '[a]]b].[tr"1]', @order = 'first', @stmttype = 'UPDATE'  
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmCompare 2000
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmCompare 2005
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmCompare 2008
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmCompare 2016
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmCompare 2019
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
-- ==== gsmCompare 2006
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- ==== gsmCompare 2013
-- Trigger
PRINT N'Creating Trigger for a]b.tr"1'
GO
CREATE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'MS_Description', N'd'
GO
PRINT N'Drop Trigger a]b.tr"1'
GO
DROP TRIGGER [a]]b].[tr"1]
GO
PRINT N'Enable Trigger a]b.tr"1'
GO
ENABLE TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for a]b.tr''2'
GO
CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS SELECT 1
GO
PRINT N'Drop Trigger a]b.tr''2'
GO
DROP TRIGGER [a]]b].[tr'2]
GO
PRINT N'Enable Trigger a]b.tr''2'
GO
ENABLE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b]
GO
-- Trigger
PRINT N'Creating Trigger for ddl]3'
GO
CREATE TRIGGER [ddl]]3] 
ON DATABASE
WITH EXECUTE AS N'a''b'
AFTER INSERT
AS
EXTERNAL NAME [asm'1].[N.C]]x].[M]
PRINT N'Drop Trigger ddl]3'
GO
DROP TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Enable Trigger ddl]3'
GO
ENABLE TRIGGER [ddl]]3] ON DATABASE
GO
PRINT N'Altering Trigger a]b.tr"1'
GO

ALTER TRIGGER [a]]b].[tr"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS
  PRINT 'it''s'
GO
-- Extended Properties
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'MS_Description', N'd'
GO
