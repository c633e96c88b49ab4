-- ==== gsmScripter 2000
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'bad' )
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmScripter 2005
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'bad' )
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmScripter 2008
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'bad' )
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmScripter 2016
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'bad' )
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmScripter 2019
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'bad' )
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmScripter 2006
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'bad' )
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmScripter 2013
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF NOT EXISTS  ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'bad' )
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'm"2, version=1.0.0.0, culture=neutral, publickeytoken=null';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'm"2' )
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
-- Force the following Assembly to be Trusted 
DECLARE @ClrValue varbinary(max) = 0x4D5A90;
DECLARE @HashValue varbinary(64);
SET @HashValue = HASHBYTES('SHA2_512', @ClrValue);
SELECT @HashValue;
IF NOT EXISTS (SELECT 1 FROM sys.trusted_assemblies WHERE hash = @HashValue)
   EXEC sp_add_trusted_assembly @hash=@HashValue, @description = N'asm''1, version=0.0.0.0, culture=neutral, publickeytoken=null, processorarchitecture=msil';
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'asm''1' )
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmDisplay 2000
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmDisplay 2005
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmDisplay 2008
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmDisplay 2016
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmDisplay 2019
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmDisplay 2006
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmDisplay 2013
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmCompare 2000
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmCompare 2005
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmCompare 2008
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmCompare 2016
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmCompare 2019
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmCompare 2006
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
-- ==== gsmCompare 2013
-- Assembly
PRINT N'Creating asm''1 Assembly'
GO
CREATE ASSEMBLY [asm'1]
AUTHORIZATION [p]]1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
PRINT N'Dropping Assembly asm''1'
GO
DROP ASSEMBLY [asm'1]
GO
PRINT N'Alter asm''1 Assembly Authorization'
GO
ALTER AUTHORIZATION ON ASSEMBLY::[asm'1] TO [p]]1]
GO
-- Assembly
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Creating m"2 Assembly'
GO
CREATE ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Dropping Assembly m"2'
GO
DROP ASSEMBLY [m"2]
GO
PRINT N'Alter m"2 Assembly Authorization'
GO
-- Assembly
-- alert esBad: Not scripted: the bytes of assembly file bad are not hexadecimal
PRINT N'Dropping Assembly bad'
GO
DROP ASSEMBLY [bad]
GO
PRINT N'Alter bad Assembly Authorization'
GO
PRINT N'Drop and Recreate m"2 Assembly files'
GO
ALTER ASSEMBLY [m"2]
  DROP FILE ALL
GO
-- m"2, version=1.0.0.0, culture=neutral, publickeytoken=null
PRINT N'Rebuild m"2 Assembly'
GO
ALTER ASSEMBLY [m"2]
FROM 0x4D5A
WITH PERMISSION_SET = UNSAFE
GO
ALTER ASSEMBLY [m"2]
ADD FILE FROM 0x0102
AS 'm''2.pdb'
GO
PRINT N'Creating asm''1 Assembly'
GO
ALTER ASSEMBLY [asm'1]
FROM 0x4D5A90
WITH PERMISSION_SET = EXTERNAL_ACCESS
GO
ALTER ASSEMBLY [asm'1] WITH VISIBILITY = OFF
GO
