-- ==== gsmScripter 2000
PRINT N'Creating Extended Property for a''b'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','User',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_addextendedproperty N'a"b', 'it''s', N'User', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'n', N'x''y', N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'i', 42, N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'f', 1.5e3, N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bin', 0x0A0B, N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'raw bin', 0x01FF, N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'when', '2020-01-02', N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','User',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_updateextendedproperty N'a"b', 'it''s', N'User', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','User',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'a"b', 'User', N'a]b', 'TABLE', N'a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'n', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'i', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'f', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bad int', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bin', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'raw bin', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'guid', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','User',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'when', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_dropextendedproperty N'db''prop'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'fk','User',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'fk', 'User', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmScripter 2005
PRINT N'Creating Extended Property for a''b'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_dropextendedproperty N'db''prop'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'fk','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmScripter 2008
PRINT N'Creating Extended Property for a''b'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_dropextendedproperty N'db''prop'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'fk','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmScripter 2016
PRINT N'Creating Extended Property for a''b'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_dropextendedproperty N'db''prop'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'fk','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmScripter 2019
PRINT N'Creating Extended Property for a''b'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_dropextendedproperty N'db''prop'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'fk','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmScripter 2006
-- ==== gsmScripter 2013
PRINT N'Creating Extended Property for a''b'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
IF NOT EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'a"b','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'n','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'i','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'f','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bad int','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'raw bin','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'guid','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'when','Schema',N'a]b','TABLE',N'a''b','COLUMN',N'c"1'))
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'db''prop',NULL,NULL,NULL,NULL,NULL,NULL))
exec sp_dropextendedproperty N'db''prop'
GO
IF EXISTS (SELECT 1 FROM ::fn_listextendedproperty(N'fk','Schema',N'a]b','TABLE',N'a''b',NULL,NULL))
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay 2000
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'User', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'User', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'User', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'User', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'User', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay 2005
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay 2008
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay 2016
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay 2019
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmDisplay 2006
-- ==== gsmDisplay 2013
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare 2000
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare 2005
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare 2008
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare 2016
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare 2019
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
-- ==== gsmCompare 2006
-- ==== gsmCompare 2013
PRINT N'Creating Extended Property for a''b'
GO
exec sp_addextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'n', N'x''y', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'i', 42, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'f', 1.5e3, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bad int', N'1; DROP TABLE x', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'bin', 0x0A0B, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'raw bin', 0x01FF, N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'guid', N'6F9619FF-8B86-D011-B42D-00C04FC964FF', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property for c"1'
GO
exec sp_addextendedproperty N'when', '2020-01-02', N'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
PRINT N'Creating Extended Property'
GO
exec sp_addextendedproperty N'db''prop', N'v'
GO
PRINT N'Altering Extended Property for a''b'
GO
exec sp_updateextendedproperty N'a"b', 'it''s', N'Schema', N'a]b', 'TABLE', N'a''b'
GO
PRINT N'Altering Extended Property'
GO
exec sp_updateextendedproperty N'db''prop', N'v'
GO
-- Extended Properties
PRINT N'Dropping Extended Property'
GO
exec sp_dropextendedproperty N'a"b', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
exec sp_dropextendedproperty N'n', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'i', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'f', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bad int', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'raw bin', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'guid', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'when', 'Schema', N'a]b', 'TABLE', N'a''b', 'COLUMN', N'c"1'
GO
exec sp_dropextendedproperty N'db''prop'
GO
exec sp_dropextendedproperty N'fk', 'Schema', N'a]b', 'TABLE', N'a''b'
GO
