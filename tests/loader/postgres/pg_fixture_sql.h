#pragma once
// The PostgreSQL fixture of every object kind that the loader tests load and the script tests
// rebuild: one text, so both prove the same catalog.

namespace orv::test {

// {A} and {B} are the two schemas, {RR} and {RW} two roles, {E} the event trigger; every name
// is replaced by its quoted form. The event trigger is disabled at once, so that it never fires
// on what other tests do in the same database meanwhile.
const char* const kFixture = R"sql(
create schema {A};
create schema {B};
create type {A}.mood as enum ('happy', 'sad');
create domain {A}.posint as integer not null check (value > 0);
create type {A}.pair as (x integer, y text);
create type {A}.numrange2 as range (subtype = numeric);
create table {A}.customers (
  id serial primary key,
  email text not null unique,
  mood {A}.mood default 'happy',
  score {A}.posint,
  code varchar(10) collate "C",
  constraint customers_email_check check (email like '%@%'));
create table {A}.orders (
  id bigint generated always as identity primary key,
  customer_id integer not null references {A}.customers (id) on delete cascade on update restrict,
  qty integer not null default 1,
  price numeric(10,2) not null,
  total numeric generated always as (qty * price) stored,
  during tsrange,
  constraint orders_no_overlap exclude using gist (during with &&));
create index orders_cust_incl on {A}.orders (customer_id) include (qty, price);
create index orders_lower_expr on {A}.orders (lower(price::text), qty) where qty > 0;
create unlogged table {A}.scratch (k integer, v text);
create table {B}.events (id integer not null, happened date not null, primary key (id, happened))
  partition by range (happened);
create table {B}.events_2024 partition of {B}.events
  for values from ('2024-01-01') to ('2025-01-01');
create table {B}.links (a integer, customer_id integer,
  constraint links_fk foreign key (customer_id) references {A}.customers (id)
    match full deferrable initially deferred);
create sequence {A}.free_seq increment by 5 start with 100 cache 10 cycle;
create view {A}.v_orders as
  select o.id, c.email from {A}.orders o join {A}.customers c on c.id = o.customer_id;
create view {B}.v_v as select id from {A}.v_orders;
create materialized view {A}.mv_totals as
  select customer_id, sum(total) as total from {A}.orders group by customer_id;
create unique index mv_totals_key on {A}.mv_totals (customer_id);
create function {A}.add(a integer, b integer) returns integer language sql immutable
  as 'select a + b';
create function {A}.add(a text, b text) returns text language sql immutable as 'select a || b';
create procedure {A}.reset(n integer) language plpgsql as $$ begin perform n; end $$;
create aggregate {A}.total_of(integer) (sfunc = {A}.add, stype = integer, initcond = '0');
create function {A}.trg_fn() returns trigger language plpgsql as $$ begin return new; end $$;
create function {A}.evt_fn() returns event_trigger language plpgsql as $$ begin end $$;
create trigger orders_touch before update on {A}.orders for each row execute function {A}.trg_fn();
create trigger v_orders_instead instead of insert on {A}.v_orders
  for each row execute function {A}.trg_fn();
create rule customers_notify as on insert to {A}.customers do also notify orv_fixture;
create event trigger {E} on ddl_command_end when tag in ('CREATE TABLE', 'DROP TABLE')
  execute function {A}.evt_fn();
alter event trigger {E} disable;
create role {RR};
create role {RW} in role {RR};
alter table {A}.customers enable row level security;
create policy customers_own on {A}.customers for select to {RR} using (mood = 'happy');
create policy customers_w on {A}.customers as restrictive for update to {RW}
  using (true) with check (score > 0);
create policy events_all on {B}.events using (true);
grant usage on schema {A} to {RR};
grant select on {A}.customers to {RR};
grant select on {B}.events to {RR};
grant update (happened) on {B}.events to {RW};
grant select (email), update (email) on {A}.customers to {RW};
grant insert on {A}.orders to {RW} with grant option;
grant usage on sequence {A}.free_seq to {RR};
grant select on {A}.v_orders to {RR};
grant select on {A}.mv_totals to {RR};
grant execute on function {A}.add(integer, integer) to {RR};
grant execute on procedure {A}.reset(integer) to {RW};
grant usage on type {A}.mood to {RR};
)sql";

} // namespace orv::test
